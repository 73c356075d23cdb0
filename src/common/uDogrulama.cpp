#include "uDogrulama.h"

namespace {

const int IbanUzunlugu = 26;
const int TcKimlikNoUzunlugu = 11;

bool hepsiRakam(const QString &text)
{
    for (const QChar ch : text) {
        // Only ASCII digits: other scripts' digits are no part of these numbers.
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return false;
    }
    return true;
}

int rakam(const QString &text, int index)
{
    return text.at(index).unicode() - '0';
}

// ISO 13616: the first four characters moved to the end, letters read as 10..35,
// the whole number taken mod 97 piece by piece so that no digit string overflows.
int ibanKalani(const QString &iban)
{
    const QString duzen = iban.mid(4) + iban.left(4);
    int kalan = 0;
    for (const QChar ch : duzen) {
        if (ch.isDigit()) {
            kalan = (kalan * 10 + (ch.unicode() - '0')) % 97;
        } else {
            const int deger = ch.unicode() - 'A' + 10;
            kalan = (kalan * 100 + deger) % 97;
        }
    }
    return kalan;
}

} // namespace

QString IbanSade(const QString &iban)
{
    QString sade;
    sade.reserve(iban.size());
    for (const QChar ch : iban) {
        if (!ch.isSpace())
            sade.append(ch);
    }
    // Only the two country letters can be letters; upper-case them alone so a
    // Turkish "i" elsewhere cannot turn into a letter that looks valid.
    return sade.left(2).toUpper() + sade.mid(2);
}

DogrulamaSonucu IbanDogrula(const QString &iban)
{
    const QString sade = IbanSade(iban);
    if (sade.isEmpty())
        return DogrulamaSonucu::Hatali(QStringLiteral("IBAN girilmedi."));
    if (!sade.startsWith(QLatin1String("TR")))
        return DogrulamaSonucu::Hatali(QStringLiteral("IBAN \"TR\" ile başlamalıdır."));
    if (!hepsiRakam(sade.mid(2)))
        return DogrulamaSonucu::Hatali(QStringLiteral("IBAN'da \"TR\" dışında yalnızca rakam olmalıdır."));
    if (sade.size() != IbanUzunlugu)
        return DogrulamaSonucu::Hatali(QStringLiteral("IBAN 26 karakter olmalıdır."));
    if (ibanKalani(sade) != 1)
        return DogrulamaSonucu::Hatali(QStringLiteral("IBAN kontrol basamakları tutmuyor."));
    return DogrulamaSonucu::Gecerli();
}

DogrulamaSonucu VergiNoDogrula(const QString &vergiNo)
{
    const QString no = vergiNo.trimmed();
    if (no.isEmpty())
        return DogrulamaSonucu::Hatali(QStringLiteral("Vergi numarası girilmedi."));
    if (!hepsiRakam(no))
        return DogrulamaSonucu::Hatali(QStringLiteral("Vergi numarası yalnızca rakamlardan oluşmalıdır."));
    if (no.size() != VergiNoUzunlugu)
        return DogrulamaSonucu::Hatali(QStringLiteral("Vergi numarası 10 haneli olmalıdır."));
    int toplam = 0;
    for (int i = 0; i < 9; ++i) {
        const int kaydirilmis = (rakam(no, i) + 9 - i) % 10;
        int agirlikli = (kaydirilmis * (1 << (9 - i))) % 9;
        // A non-zero digit that comes out as a multiple of nine counts as nine.
        if (kaydirilmis != 0 && agirlikli == 0)
            agirlikli = 9;
        toplam += agirlikli;
    }
    const int kontrol = (10 - toplam % 10) % 10;
    if (rakam(no, 9) != kontrol)
        return DogrulamaSonucu::Hatali(QStringLiteral("Vergi numarasının kontrol basamağı tutmuyor."));
    return DogrulamaSonucu::Gecerli();
}

DogrulamaSonucu TcKimlikNoDogrula(const QString &tcKimlikNo)
{
    const QString no = tcKimlikNo.trimmed();
    if (no.isEmpty())
        return DogrulamaSonucu::Hatali(QStringLiteral("T.C. Kimlik No girilmedi."));
    if (!hepsiRakam(no))
        return DogrulamaSonucu::Hatali(QStringLiteral("T.C. Kimlik No yalnızca rakamlardan oluşmalıdır."));
    if (no.size() != TcKimlikNoUzunlugu)
        return DogrulamaSonucu::Hatali(QStringLiteral("T.C. Kimlik No 11 haneli olmalıdır."));
    if (no.at(0) == QLatin1Char('0'))
        return DogrulamaSonucu::Hatali(QStringLiteral("T.C. Kimlik No 0 ile başlayamaz."));
    const int tekler = rakam(no, 0) + rakam(no, 2) + rakam(no, 4) + rakam(no, 6) + rakam(no, 8);
    const int ciftler = rakam(no, 1) + rakam(no, 3) + rakam(no, 5) + rakam(no, 7);
    // The difference may be negative; the check digit is its non-negative remainder.
    const int onuncu = ((tekler * 7 - ciftler) % 10 + 10) % 10;
    int ilkOn = 0;
    for (int i = 0; i < 10; ++i)
        ilkOn += rakam(no, i);
    if (rakam(no, 9) != onuncu || rakam(no, 10) != ilkOn % 10)
        return DogrulamaSonucu::Hatali(QStringLiteral("T.C. Kimlik No kontrol basamakları tutmuyor."));
    return DogrulamaSonucu::Gecerli();
}

DogrulamaSonucu GirildiyseDogrula(const QString &numara, DogrulamaSonucu (*dogrula)(const QString &))
{
    if (numara.trimmed().isEmpty())
        return DogrulamaSonucu::Gecerli();
    return dogrula(numara);
}
