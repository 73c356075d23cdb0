/*
 * Builds the HTML for a call's service form and for the customer notice, and prints such HTML to
 * an A4 PDF. servisFormuHtml reads the call, its form numbers, items and shipments through Servis,
 * and every database text passes through e before it goes into markup. Every entry point reads the
 * firm row through firmaOku, each time in its own read-only transaction. The header names its logo
 * "logo", and pdfYaz registers that image on the QTextDocument before setHtml, so it resolves
 * during layout.
 */
#include "uServisFormu.h"

#include "common/uDogrulama.h"
#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlStatement.h"
#include "controls/widgets/NumberEdits.h"
#include "servis/veri/ServisIs.h"
#include "servis/veri/ServisVeri.h"

#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>

namespace {

// Escapes first and then turns newlines into <br>, so the inserted tags are not escaped
// themselves.
QString e(const QString &metin)
{
    return metin.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}

// An invalid moment prints as an empty cell, not as a placeholder.
QString tarihSaat(const QDateTime &an)
{
    return an.isValid() ? an.toString(QStringLiteral("dd.MM.yyyy HH:mm")) : QString();
}

struct Firma
{
    QString ad;
    QStringList iletisim;
    QByteArray logo;
};

// Takes the FIRMA row with the lowest ID. With no row, an empty Firma is returned, and the header
// then has no name, contact lines or logo.
Firma firmaOku(SqlConnection &con)
{
    Firma f;
    // The inner block ends the statement before commit runs on the transaction.
    SqlTransaction tr(con, SqlTransaction::Mode::ReadOnly);
    {
        SqlStatement st(tr);
        st.prepare(QStringLiteral("SELECT FIRST 1 AD, TEL, TEL2, FAKS, EMAIL, WEB, VERGI_DAIRESI, VERGI_NO, LOGO2 "
                                  "FROM FIRMA ORDER BY ID"));
        st.execute();
        if (st.next()) {
            f.ad = st.value(0).toString();
            // Blank phone fields are skipped. For example, TEL "123" with a blank TEL2 gives "Tel:
            // 123", and both blank gives no Tel line.
            QStringList tel;
            for (int i : {1, 2})
                if (!st.value(i).toString().trimmed().isEmpty())
                    tel << st.value(i).toString().trimmed();
            if (!tel.isEmpty())
                f.iletisim << QStringLiteral("Tel: ") + tel.join(QStringLiteral(" / "));
            if (!st.value(3).toString().trimmed().isEmpty())
                f.iletisim << QStringLiteral("Faks: ") + st.value(3).toString().trimmed();
            QStringList ag;
            for (int i : {4, 5})
                if (!st.value(i).toString().trimmed().isEmpty())
                    ag << st.value(i).toString().trimmed();
            if (!ag.isEmpty())
                f.iletisim << ag.join(QStringLiteral("  "));
            // The tax line appears when the office is non-blank or the number is not null. The
            // number is left-padded by zeroPadded to VergiNoUzunlugu.
            if (!st.value(6).toString().trimmed().isEmpty() || !st.value(7).isNull())
                f.iletisim << QStringLiteral("V.D.: %1  V.No: %2")
                                  .arg(st.value(6).toString().trimmed(),
                                       zeroPadded(st.value(7).toString(), VergiNoUzunlugu));
            f.logo = st.value(8).toByteArray();
        }
    }
    tr.commit();
    return f;
}

QString baslikHtml(const Firma &f, const QString &belge)
{
    // The logo, when the firm has one, on the right of the name and contact lines.
    QString logo;
    // The logo cell is added only when the bytes decode to an image, the same test pdfYaz uses
    // before it registers the resource.
    if (!QImage::fromData(f.logo).isNull())
        logo = QStringLiteral("<td align=\"right\" width=\"25%\"><img src=\"logo\" height=\"60\"></td>");
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\"><tr>"
                          "<td><span style=\"font-size:14pt; font-weight:bold\">%1</span><br>"
                          "<span style=\"font-size:8pt\">%2</span></td>%3</tr></table>"
                          "<h2 align=\"center\">%4</h2>")
        .arg(e(f.ad), f.iletisim.isEmpty() ? QString() : e(f.iletisim.join(QLatin1Char('\n'))), logo, e(belge));
}

// One label/value row of the details table; both parts are escaped.
QString satir(const QString &ad, const QString &deger)
{
    return QStringLiteral("<tr><td width=\"28%\"><b>%1</b></td><td>%2</td></tr>").arg(e(ad), e(deger));
}

QString sayiMetni(double sayi)
{
    // Whole numbers print without decimals, others with two, in Turkish form. For example, 2 gives
    // "2" and 1234.5 gives "1.234,50".
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(sayi, 'f', sayi == qRound64(sayi) ? 0 : 2);
}

} // namespace

QString servisFormuHtml(SqlConnection &con, int servisId)
{
    // Errors from these reads propagate out, so no half-built page is returned.
    const Servis::Cagri c = Servis::cagriOku(con, servisId);
    const Firma firma = firmaOku(con);
    const QList<Servis::ServisFormu> formlar = Servis::servisFormlari(con, servisId);
    const QList<Servis::Kalem> kalemler = Servis::kalemler(con, servisId);
    const QList<Servis::Kargo> kargolar = Servis::kargolar(con, servisId);

    QString h = QStringLiteral("<html><body style=\"font-size:10pt\">");
    h += baslikHtml(firma, QStringLiteral("SERVİS FORMU"));
    QStringList formNo;
    for (const Servis::ServisFormu &f : formlar)
        formNo << QString::number(f.sfNo);
    h += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"2\">");
    h += satir(QStringLiteral("Çağrı No"), c.no);
    if (!formNo.isEmpty())
        h += satir(QStringLiteral("Servis Formu No"), formNo.join(QStringLiteral(", ")));
    h += satir(QStringLiteral("Açılış Tarihi"), tarihSaat(c.acilis));
    // The closing date row appears only for a closed call.
    if (c.kapali())
        h += satir(QStringLiteral("Kapanış Tarihi"), tarihSaat(c.kapanis));
    h += satir(QStringLiteral("Durum"), c.durumAdi);
    h += satir(QStringLiteral("Müşteri"), c.musteriAdi);
    h += satir(QStringLiteral("İlgili Kişi"), c.kisiAdi);
    h += satir(QStringLiteral("Telefon"), c.telefon);
    // The system row appears when there is an institution name or a non-null system ID; the ID is
    // added in parentheses.
    if (!c.kurumAdi.isEmpty() || (c.sistemId.isValid() && !c.sistemId.isNull()))
        h += satir(QStringLiteral("Sistem"),
                   c.kurumAdi
                       + (c.sistemId.isValid() && !c.sistemId.isNull()
                              ? QStringLiteral(" (Sistem %1)").arg(c.sistemId.toInt())
                              : QString()));
    // The warranty row appears only when an end date exists and garantiMetni gives non-empty text.
    QString garanti;
    if (c.garantiBitis.isValid())
        garanti = Servis::garantiMetni(c.garanti());
    if (!garanti.isEmpty())
        h += satir(QStringLiteral("Garanti"), garanti);
    // With a fault group the row reads "group / type"; otherwise just the type.
    h += satir(QStringLiteral("Arıza"), c.arizaGrubu.isEmpty() ? c.arizaTuru
                                                                 : c.arizaGrubu + QStringLiteral(" / ") + c.arizaTuru);
    h += satir(QStringLiteral("Açıklama"), c.aciklama);
    h += satir(QStringLiteral("Teknisyen"), c.teknisyenAdi);
    h += QStringLiteral("</table>");

    // Work done shows "-" when empty, so the section never prints blank.
    h += QStringLiteral("<h3>Yapılan İşlem</h3><p>%1</p>").arg(e(c.yapilanIslem.isEmpty() ? QStringLiteral("-")
                                                                                          : c.yapilanIslem));

    if (!kalemler.isEmpty()) {
        h += QStringLiteral("<h3>Kullanılan Malzemeler ve İşçilik</h3>"
                            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                            "<tr><th align=\"left\">Malzeme / İşçilik</th><th>Miktar</th><th>Birim Fiyat</th>"
                            "<th>Tutar</th></tr>");
        for (const Servis::Kalem &k : kalemler) {
            QString ad = k.aciklama;
            if (k.garantiKapsaminda)
                ad += QStringLiteral(" (Garanti Kapsamında)");
            // The unit follows the item type: hours for labour, pieces for everything else.
            const QString miktar = sayiMetni(k.miktar) + (k.tur == Servis::KalemIscilik ? QStringLiteral(" saat")
                                                                                         : QStringLiteral(" adet"));
            h += QStringLiteral("<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td>"
                                "<td align=\"right\">%4</td></tr>")
                     .arg(e(ad), e(miktar), e(Servis::tutarMetni(k.birimFiyat, k.paraBirimi)),
                          e(Servis::tutarMetni(k.tutar(), k.paraBirimi)));
        }
        h += QStringLiteral("</table>");
        // Paid and warranty items are totalled separately, and each line appears only when its
        // total list is non-empty.
        const Servis::Toplamlar t = Servis::toplamlar(kalemler);
        if (!t.ucretli.isEmpty())
            h += QStringLiteral("<p align=\"right\"><b>Toplam: %1</b></p>").arg(e(Servis::toplamMetni(t.ucretli)));
        if (!t.garanti.isEmpty())
            h += QStringLiteral("<p align=\"right\">Garanti Kapsamında (ücretsiz): %1</p>")
                     .arg(e(Servis::toplamMetni(t.garanti)));
    }

    if (!kargolar.isEmpty()) {
        h += QStringLiteral("<h3>Kargo Gönderimleri</h3>"
                            "<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"3\">"
                            "<tr><th>Yön</th><th>Kargo Firması</th><th>Takip No</th><th>Gönderim Tarihi</th>"
                            "<th>Teslim Tarihi</th></tr>");
        // An unset send or delivery date prints as an empty cell.
        for (const Servis::Kargo &k : kargolar)
            h += QStringLiteral("<tr><td>%1</td><td>%2</td><td>%3</td><td>%4</td><td>%5</td></tr>")
                     .arg(e(Servis::yonMetni(k.yon)), e(k.kargoAdi), e(k.takipNo),
                          k.gonderim.toString(QStringLiteral("dd.MM.yyyy")),
                          k.teslim.toString(QStringLiteral("dd.MM.yyyy")));
        h += QStringLiteral("</table>");
    }

    // The customer signature names the contact person, or the customer when no contact is set.
    h += QStringLiteral("<br><br><table width=\"100%\" cellspacing=\"0\" cellpadding=\"4\"><tr>"
                        "<td width=\"50%\" align=\"center\">Teknisyen İmza<br>%1<br><br><br>"
                        "______________________</td>"
                        "<td width=\"50%\" align=\"center\">Müşteri İmza<br>%2<br><br><br>"
                        "______________________</td></tr></table>")
             .arg(e(c.teknisyenAdi), e(c.kisiAdi.isEmpty() ? c.musteriAdi : c.kisiAdi));
    h += QStringLiteral("</body></html>");
    return h;
}

// Only the firm header and the text musteriBilgiMetni builds, escaped into one paragraph.
QString musteriBilgiHtml(SqlConnection &con, int servisId)
{
    const Servis::MusteriBilgisi b = Servis::musteriBilgisi(con, servisId);
    const Firma firma = firmaOku(con);
    QString h = QStringLiteral("<html><body style=\"font-size:10pt\">");
    h += baslikHtml(firma, QStringLiteral("Müşteri Bilgilendirme"));
    h += QStringLiteral("<p>%1</p>").arg(e(Servis::musteriBilgiMetni(b)));
    h += QStringLiteral("</body></html>");
    return h;
}

bool pdfYaz(SqlConnection &con, const QString &html, const QString &dosya, const QString &baslik)
{
    // Trying to open the file first lets an unwritable path return false before any printing.
    // Opening it WriteOnly also empties an existing file.
    QFile deneme(dosya);
    if (!deneme.open(QIODevice::WriteOnly))
        return false;
    deneme.close();
    QPdfWriter pdf(dosya);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    pdf.setTitle(baslik);
    pdf.setCreator(QStringLiteral("Mrv Çağrı Yönetim"));
    QTextDocument belge;
    // FIRMA is read again here, so the logo comes from the database rather than from the HTML.
    const QImage logo = QImage::fromData(firmaOku(con).logo);
    if (!logo.isNull())
        belge.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("logo")), logo);
    // The resource is added before setHtml, so the img tag named "logo" finds it.
    belge.setHtml(html);
    belge.print(&pdf);
    return true;
}
