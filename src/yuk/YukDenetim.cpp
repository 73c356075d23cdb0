// The check after a load run: the database against what every client wrote down.
// An acknowledged write ("OK") must be there exactly once; a refused one must have left
// nothing; one cut off by the lost server ("BAGLANTI") may be there once or not at all.
// Changes of the shared rows must form one chain with no two successes from one reading:
// a write over another desktop's change without a question would break the chain.
#include "Yuk.h"

#include "controls/sql/SqlConnection.h"
#include "controls/sql/SqlError.h"
#include "controls/sql/SqlStatement.h"

#include <QFile>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <cmath>
#include <vector>

namespace Yuk {

namespace {

// One parsed journal line: kind, outcome, wall time in ms, duration in µs, then the kind's own
// fields in alanlar.
struct Satir
{
    // Taken from the journal's position in the list plus one, not from the line itself.
    int istemci = 0;
    QString tur;
    QString sonuc;
    qint64 an = 0;
    qint64 sureUs = 0;
    QStringList alanlar;

    // Only "OK" counts as acknowledged and only "BAGLANTI" as cut off; every other outcome counts
    // as refused.
    bool ok() const { return sonuc == QLatin1String("OK"); }
    bool belirsiz() const { return sonuc == QLatin1String("BAGLANTI"); }
    // A missing field yields an empty string rather than failing.
    QString alan(int i) const { return alanlar.value(i); }
};

// Kinds whose acknowledged lines must be found in the database; OKU lines count as attempts but
// not as writes.
const QSet<QString> &yazmaTurleri()
{
    static const QSet<QString> turler{
        QStringLiteral("MUSTERI"), QStringLiteral("ADRES"), QStringLiteral("KISI"),
        QStringLiteral("CAGRI"),   QStringLiteral("DEGIS"), QStringLiteral("SAYAC"),
        QStringLiteral("ZIMMET"),  QStringLiteral("IADE"),  QStringLiteral("SICAKZIMMET")};
    return turler;
}

// Runs one query in its own read-only transaction, binding values by position, collects every
// column of every row, and commits.
std::vector<QVariantList> satirlar(SqlConnection &con, const QString &sql, const QVariantList &degerler = {})
{
    SqlTransaction tr(con, SqlTransaction::Mode::ReadOnly);
    SqlStatement st(tr);
    st.prepare(sql);
    for (int i = 0; i < degerler.size(); ++i)
        st.bind(i, degerler.at(i));
    st.execute();
    std::vector<QVariantList> sonuc;
    while (st.next()) {
        QVariantList satir;
        for (int i = 0; i < st.columnCount(); ++i)
            satir << st.value(i);
        sonuc.push_back(satir);
    }
    tr.commit();
    return sonuc;
}

// A null or invalid value becomes "-" and anything else its integer text; e.g. 7 becomes "7". The
// history checks compare these strings with journal fields.
QString anahtar(const QVariant &deger)
{
    return deger.isValid() && !deger.isNull() ? QString::number(deger.toLongLong()) : QStringLiteral("-");
}

// Holds the parsed journal lines and writes findings into the caller's Denetim. oku must run
// first, since every other check reads m_satirlar.
class Denetci
{
public:
    Denetci(SqlConnection &con, Denetim &d) : m_con(con), m_d(d) {}

    // Keeps at most 41 entries: the first 40 texts and one "... more" marker. Later findings are
    // dropped.
    void hata(const QString &metin)
    {
        // The first ones say enough; the count says the rest.
        if (m_d.hatalar.size() < 40)
            m_d.hatalar << metin;
        else if (m_d.hatalar.size() == 40)
            m_d.hatalar << QStringLiteral("... more");
    }

    // Lines with fewer than four tab-separated fields are skipped. A journal without both a
    // BASLADI and a BITTI line is reported as incomplete, but its lines are still used. An
    // unopenable journal is reported and skipped.
    void oku(const QStringList &gunlukler)
    {
        for (int i = 0; i < gunlukler.size(); ++i) {
            QFile dosya(gunlukler.at(i));
            if (!dosya.open(QIODevice::ReadOnly | QIODevice::Text)) {
                hata(QStringLiteral("client %1: no journal %2").arg(i + 1).arg(gunlukler.at(i)));
                continue;
            }
            QTextStream okuyucu(&dosya);
            bool basladi = false;
            bool bitti = false;
            while (!okuyucu.atEnd()) {
                const QStringList parca = okuyucu.readLine().split(QLatin1Char('\t'));
                if (parca.size() < 4)
                    continue;
                // Time fields that do not parse become 0.
                Satir s{
                    i + 1,       parca.at(0), parca.at(1), parca.at(2).toLongLong(), parca.at(3).toLongLong(),
                    parca.mid(4)};
                basladi |= s.tur == QLatin1String("BASLADI");
                bitti |= s.tur == QLatin1String("BITTI");
                m_satirlar.push_back(s);
            }
            if (!basladi || !bitti)
                hata(QStringLiteral("client %1: journal incomplete (the process did not run to its end)")
                         .arg(i + 1));
        }
    }

    // Attempts cover write kinds and OKU. CAKISMA and KILIT count as conflicts, and HATA or SESSIZ
    // become findings with the last field as the reason. Latency figures come from acknowledged
    // writes only.
    void sayilar()
    {
        std::vector<double> sureler;
        for (const Satir &s : m_satirlar) {
            if (!yazmaTurleri().contains(s.tur) && s.tur != QLatin1String("OKU"))
                continue;
            ++m_d.denemeler;
            if (s.sonuc == QLatin1String("CAKISMA") || s.sonuc == QLatin1String("KILIT"))
                ++m_d.cakismalar;
            if (s.belirsiz())
                ++m_d.baglantiKayiplari;
            if (s.sonuc == QLatin1String("HATA") || s.sonuc == QLatin1String("SESSIZ"))
                hata(QStringLiteral("client %1: %2 failed unexpectedly (%3): %4")
                         .arg(s.istemci)
                         .arg(s.tur, s.sonuc, s.alanlar.isEmpty() ? QString() : s.alanlar.last()));
            if (s.ok() && yazmaTurleri().contains(s.tur)) {
                ++m_d.kayitlar;
                sureler.push_back(double(s.sureUs) / 1000.0);
            }
        }
        if (!sureler.empty()) {
            std::sort(sureler.begin(), sureler.end());
            // Nearest-rank percentile at index floor(p·n), capped at the last element; e.g. with
            // 10 durations p50 takes index 5 and p99 index 9.
            auto yuzdelik = [&](double p) {
                return sureler[std::min(sureler.size() - 1,
                                        std::size_t(std::floor(p * double(sureler.size()))))];
            };
            m_d.p50ms = yuzdelik(0.50);
            m_d.p99ms = yuzdelik(0.99);
        }
    }

    // Rows a client added, found by the unique text it gave them: `sql` returns the
    // text and the row's ID. An acknowledged row once with its ID, a refused one never,
    // one cut off at most once, and nothing the journals do not name.
    void eklenenler(const QString &tur, const QString &sql, int metinAlani, int idAlani)
    {
        // Stored rows grouped by their text, each with its ID as a string; a text stored twice
        // shows as a list of two.
        QHash<QString, QList<QString>> kayitli;
        for (const QVariantList &r : satirlar(m_con, sql, {IstemciEtiketi}))
            kayitli[r.at(0).toString()] << anahtar(r.at(1));
        QSet<QString> bilinen;
        long long ok = 0;
        for (const Satir &s : m_satirlar) {
            if (s.tur != tur)
                continue;
            // Addresses and persons are known by their customer and their text.
            const QString metin =
                metinAlani >= 0 ? s.alan(metinAlani) : s.alan(0) + QLatin1Char(':') + s.alan(1);
            bilinen.insert(metin);
            const QList<QString> bulunan = kayitli.value(metin);
            if (s.ok()) {
                ++ok;
                if (bulunan.size() != 1)
                    hata(QStringLiteral("%1 acknowledged to client %2 stored %3 times: %4")
                             .arg(tur)
                             .arg(s.istemci)
                             .arg(bulunan.size())
                             .arg(metin));
                else if (idAlani >= 0 && bulunan.first() != s.alan(idAlani))
                    hata(QStringLiteral("%1 %2: client %3 was given ID %4, stored under %5")
                             .arg(tur, metin)
                             .arg(s.istemci)
                             .arg(s.alan(idAlani), bulunan.first()));
            } else if (s.belirsiz()) {
                // A cut-off write may have committed or not, so zero or one stored row are both
                // accepted.
                if (bulunan.size() > 1)
                    hata(QStringLiteral("%1 cut off by the lost server stored %2 times: %3")
                             .arg(tur)
                             .arg(bulunan.size())
                             .arg(metin));
            } else if (!bulunan.isEmpty()) {
                hata(QStringLiteral("%1 refused to client %2 (%3) but stored: %4")
                         .arg(tur)
                         .arg(s.istemci)
                         .arg(s.sonuc, metin));
            }
        }
        // Every stored text must match some journal line of this kind, whatever its outcome.
        long long toplam = 0;
        for (auto it = kayitli.cbegin(); it != kayitli.cend(); ++it) {
            toplam += it.value().size();
            if (!bilinen.contains(it.key()))
                hata(QStringLiteral("%1 stored that no client wrote down: %2").arg(tur, it.key()));
        }
        m_d.bilgiler << QStringLiteral("%1: %2 acknowledged, %3 rows stored").arg(tur).arg(ok).arg(toplam);
    }

    // Checks for call numbers given twice, calls without a number, and call IDs (field 1)
    // acknowledged to more than one line.
    void cagriNumaralari()
    {
        for (const QVariantList &r : satirlar(
                 m_con, QStringLiteral(
                            "SELECT CAGRI_NO, COUNT(*) FROM SERVIS GROUP BY CAGRI_NO HAVING COUNT(*) > 1")))
            hata(
                QStringLiteral("call number %1 given %2 times").arg(r.at(0).toString()).arg(r.at(1).toInt()));
        for (const QVariantList &r :
             satirlar(m_con, QStringLiteral("SELECT COUNT(*) FROM SERVIS WHERE CAGRI_NO IS NULL")))
            if (r.at(0).toInt() > 0)
                hata(QStringLiteral("%1 calls without a number").arg(r.at(0).toInt()));
        QSet<QString> idler;
        for (const Satir &s : m_satirlar) {
            if (s.tur == QLatin1String("CAGRI") && s.ok() && !s.alan(1).isEmpty()) {
                if (idler.contains(s.alan(1)))
                    hata(QStringLiteral("call ID %1 acknowledged twice").arg(s.alan(1)));
                idler.insert(s.alan(1));
            }
        }
    }

    // Every change of a call left one history row; read in order, each row's state and
    // technician before it must be what the client that made it had read.
    void cagriGecmisleri()
    {
        // History rows grouped per call, in ID order within each call.
        QMap<int, std::vector<QVariantList>> gecmis;
        for (const QVariantList &r :
             satirlar(m_con, QStringLiteral("SELECT SERVIS_ID, ID, ISLEM, DURUM_ID, TEKNISYEN_ID FROM "
                                            "SERVIS_DURUM_GECMIS ORDER BY SERVIS_ID, ID")))
            gecmis[r.at(0).toInt()].push_back(r);
        QHash<int, QVariantList> son;
        for (const QVariantList &r :
             satirlar(m_con, QStringLiteral("SELECT ID, DURUM_ID, PERSONEL_ID FROM SERVIS")))
            son.insert(r.at(0).toInt(), r);
        // Counts, per call (field 0), each change key built as kind/state read/technician read
        // from fields 1 to 3. Acknowledged and cut-off changes are counted separately.
        QHash<int, QHash<QString, int>> onaylanan;
        QHash<int, QHash<QString, int>> kesilen;
        long long degisiklik = 0;
        for (const Satir &s : m_satirlar) {
            if (s.tur != QLatin1String("DEGIS"))
                continue;
            const QString k = s.alan(1) + QLatin1Char('/') + s.alan(2) + QLatin1Char('/') + s.alan(3);
            if (s.ok()) {
                ++onaylanan[s.alan(0).toInt()][k];
                ++degisiklik;
            } else if (s.belirsiz()) {
                ++kesilen[s.alan(0).toInt()][k];
            }
        }
        long long gecis = 0;
        for (auto it = son.cbegin(); it != son.cend(); ++it) {
            const int id = it.key();
            const std::vector<QVariantList> &g = gecmis.value(id);
            // The first history row must have ISLEM 1, the opening; without it the chain has no
            // start and the call is skipped.
            if (g.empty() || g.front().at(2).toInt() != 1) {
                hata(QStringLiteral("call %1 has no opening history row").arg(id));
                continue;
            }
            QHash<QString, int> ok = onaylanan.value(id);
            QHash<QString, int> belirsiz = kesilen.value(id);
            // Each later row consumes one matching acknowledged key, or else one cut-off key. E.g.
            // after a row with state 2 and technician 5, a row with ISLEM 3 gives "3/2/5", which
            // must match a DEGIS line that read state 2 and technician 5.
            for (std::size_t i = 1; i < g.size(); ++i) {
                ++gecis;
                const QString k = QString::number(g[i].at(2).toInt()) + QLatin1Char('/') +
                                  anahtar(g[i - 1].at(3)) + QLatin1Char('/') + anahtar(g[i - 1].at(4));
                if (ok.value(k) > 0)
                    --ok[k];
                else if (belirsiz.value(k) > 0)
                    --belirsiz[k];
                else
                    hata(QStringLiteral("call %1: change %2 (history %3) made over a state no client read; "
                                        "a change was written over another without a question")
                             .arg(id)
                             .arg(k)
                             .arg(g[i].at(1).toInt()));
            }
            // Acknowledged keys left over were told to a client but matched no history row.
            for (auto o = ok.cbegin(); o != ok.cend(); ++o)
                if (o.value() > 0)
                    hata(QStringLiteral("call %1: %2 acknowledged change(s) %3 missing from its history")
                             .arg(id)
                             .arg(o.value())
                             .arg(o.key()));
            // The call's current state and technician must equal those of its last history row.
            const QVariantList &kayit = it.value();
            if (anahtar(kayit.at(1)) != anahtar(g.back().at(3)) ||
                anahtar(kayit.at(2)) != anahtar(g.back().at(4)))
                hata(QStringLiteral(
                         "call %1 stands at state %2 / technician %3, its last history row says %4 / %5")
                         .arg(id)
                         .arg(anahtar(kayit.at(1)), anahtar(kayit.at(2)), anahtar(g.back().at(3)),
                              anahtar(g.back().at(4))));
        }
        // A call that a client changed with acknowledgement must still exist.
        for (auto it = onaylanan.cbegin(); it != onaylanan.cend(); ++it)
            if (!son.contains(it.key()))
                hata(QStringLiteral("call %1 changed by a client is missing").arg(it.key()));
        m_d.bilgiler << QStringLiteral("call changes: %1 acknowledged, %2 history rows after the openings")
                            .arg(degisiklik)
                            .arg(gecis);
    }

    // The shared customers' counters: each acknowledged increment read a value no other
    // acknowledged one read, and the counter stands at their number (plus cut-off ones).
    void sayaclar()
    {
        // The counter is stored in MESAFE and read as a double, rounded to the nearest integer.
        QHash<int, qint64> deger;
        for (const QVariantList &r :
             satirlar(m_con,
                      QStringLiteral("SELECT ID, MESAFE FROM MUSTERI WHERE MUSTERI_AD "
                                     "STARTING WITH ?"),
                      {SicakMusteriEtiketi}))
            deger.insert(r.at(0).toInt(), std::llround(r.at(1).toDouble()));
        QHash<int, QSet<qint64>> okunan;
        QHash<int, QSet<qint64>> belirsiz;
        long long ok = 0;
        for (const Satir &s : m_satirlar) {
            // Lines whose read value is "-" carry nothing to check.
            if (s.tur != QLatin1String("SAYAC") || s.alan(1) == QLatin1String("-"))
                continue;
            const int id = s.alan(0).toInt();
            const qint64 v = s.alan(1).toLongLong();
            if (s.ok()) {
                ++ok;
                // Two acknowledged increments reading the same value means one overwrote the
                // other.
                if (okunan[id].contains(v))
                    hata(
                        QStringLiteral("customer %1: two acknowledged increments both read %2 (one was lost)")
                            .arg(id)
                            .arg(v));
                okunan[id].insert(v);
            } else if (s.belirsiz()) {
                belirsiz[id].insert(v);
            }
        }
        for (auto it = deger.cbegin(); it != deger.cend(); ++it) {
            const qint64 son = it.value();
            const QSet<qint64> &o = okunan.value(it.key());
            const QSet<qint64> &b = belirsiz.value(it.key());
            // Every value below the current one must have been read by some acknowledged or
            // cut-off increment; e.g. a counter at 3 needs reads of 0, 1 and 2.
            for (qint64 v = 0; v < son; ++v)
                if (!o.contains(v) && !b.contains(v))
                    hata(QStringLiteral("customer %1: counter passed %2 without a client reading it")
                             .arg(it.key())
                             .arg(v));
            // An acknowledged read at or above the current value means its increment is not in the
            // counter.
            for (qint64 v : o)
                if (v >= son)
                    hata(QStringLiteral("customer %1: acknowledged increment from %2 missing (counter at %3)")
                             .arg(it.key())
                             .arg(v)
                             .arg(son));
        }
        m_d.bilgiler << QStringLiteral("shared counters: %1 acknowledged increments").arg(ok);
    }

    // The shared assignments: each change wrote a new mark over the one it read; walking
    // back from the mark stored now must pass every acknowledged change once.
    void sicakZimmetler()
    {
        long long ok = 0;
        for (const QVariantList &r : satirlar(m_con,
                                              QStringLiteral("SELECT ID, ACIKLAMA, IADE FROM ZIMMET WHERE AD "
                                                             "STARTING WITH ?"),
                                              {SicakZimmetEtiketi})) {
            const QString id = QString::number(r.at(0).toInt());
            QHash<QString, QString> onceki; // new mark -> the mark it was written over
            QSet<QString> onaylanan;
            for (const Satir &s : m_satirlar) {
                if (s.tur != QLatin1String("SICAKZIMMET") || s.alan(0) != id ||
                    s.alan(1) == QLatin1String("-"))
                    continue;
                // Maps the new mark to the mark it was written over, for acknowledged and cut-off
                // changes alike.
                if (s.ok() || s.belirsiz())
                    onceki.insert(s.alan(2), s.alan(1));
                if (s.ok()) {
                    onaylanan.insert(s.alan(2));
                    ++ok;
                }
            }
            QString isaret = r.at(1).toString();
            int adim = 0;
            QSet<QString> gecilen;
            // Walks back from the stored note towards "t0". The step limit of onceki.size() stops
            // the walk on a cycle.
            while (isaret != QLatin1String("t0") && onceki.contains(isaret) && adim <= onceki.size()) {
                gecilen.insert(isaret);
                isaret = onceki.value(isaret);
                ++adim;
            }
            // Not reaching "t0" means some link is missing, so the remaining checks for this
            // assignment are skipped.
            if (isaret != QLatin1String("t0")) {
                hata(QStringLiteral("assignment %1: its note %2 does not lead back to the first one")
                         .arg(id, r.at(1).toString()));
                continue;
            }
            for (const QString &o : onaylanan)
                if (!gecilen.contains(o))
                    hata(QStringLiteral(
                             "assignment %1: acknowledged change %2 was written over without a question")
                             .arg(id, o));
            // Each change flips the return flag, so it must equal the parity of the steps walked;
            // e.g. three changes require 1.
            if (r.at(2).toInt() != adim % 2)
                hata(QStringLiteral("assignment %1: returned flag %2 after %3 changes")
                         .arg(id)
                         .arg(r.at(2).toInt())
                         .arg(adim));
        }
        m_d.bilgiler << QStringLiteral("shared assignments: %1 acknowledged changes").arg(ok);
    }

    void iadeler()
    {
        // Return flags of assignments the clients created, keyed by ID as text.
        QHash<QString, int> iade;
        for (const QVariantList &r :
             satirlar(m_con, QStringLiteral("SELECT ID, IADE FROM ZIMMET WHERE AD STARTING WITH ?"),
                      {IstemciEtiketi}))
            iade.insert(QString::number(r.at(0).toInt()), r.at(1).toInt());
        QSet<QString> dokunulan;
        for (const Satir &s : m_satirlar) {
            if (s.tur != QLatin1String("IADE"))
                continue;
            if (s.ok() || s.belirsiz())
                dokunulan.insert(s.alan(0));
            // A missing assignment gets -1, so an acknowledged return on it is reported too.
            if (s.ok() && iade.value(s.alan(0), -1) != 1)
                hata(QStringLiteral("assignment %1: return acknowledged to client %2 not stored")
                         .arg(s.alan(0))
                         .arg(s.istemci));
        }
        // A returned flag with no acknowledged or cut-off IADE line touching that assignment means
        // it was set by no client.
        for (auto it = iade.cbegin(); it != iade.cend(); ++it)
            if (it.value() == 1 && !dokunulan.contains(it.key()))
                hata(QStringLiteral("assignment %1 returned though no client returned it").arg(it.key()));
    }

    // Does nothing when bas is 0 or less. Otherwise each client needs a BAGLANTI line at or after
    // bas − 2000 ms and an acknowledged write starting at or after son. The summary line is added
    // only when this check added no finding.
    void kesinti(int istemciSayisi, qint64 bas, qint64 son)
    {
        if (bas <= 0)
            return;
        long long oncesi = 0;
        const int onceki = int(m_d.hatalar.size());
        for (int i = 1; i <= istemciSayisi; ++i) {
            bool kayip = false;
            bool sonra = false;
            for (const Satir &s : m_satirlar) {
                if (s.istemci != i)
                    continue;
                kayip |= s.belirsiz() && s.an >= bas - 2000;
                sonra |= s.ok() && yazmaTurleri().contains(s.tur) && s.an >= son;
                // A write counts as before the stop when its start plus its duration in ms ends
                // before bas.
                if (s.ok() && yazmaTurleri().contains(s.tur) && s.an + s.sureUs / 1000 < bas)
                    ++oncesi;
            }
            if (!kayip)
                hata(QStringLiteral("client %1 did not report the stopped server").arg(i));
            if (!sonra)
                hata(QStringLiteral("client %1 wrote nothing after the server came back").arg(i));
        }
        if (int(m_d.hatalar.size()) != onceki)
            return;
        m_d.bilgiler << QStringLiteral(
                            "server stopped for %1 s: every client reported it and wrote again after; "
                            "%2 writes acknowledged before the stop all found")
                            .arg(double(son - bas) / 1000.0, 0, 'f', 1)
                            .arg(oncesi);
    }

    std::vector<Satir> m_satirlar;

private:
    SqlConnection &m_con;
    Denetim &m_d;
};

} // namespace

// Connects, reads the journals, then runs the checks in a fixed order, since each one reads the
// parsed lines. An SqlError stops the remaining checks and is appended directly, outside hata's
// cap.
Denetim denetle(const Hedef &hedef, const QStringList &gunlukler, qint64 kesintiBasi, qint64 kesintiSonu)
{
    Denetim d;
    SqlConnection con;
    ConnectionParams params;
    params.server = hedef.sunucu;
    params.database = hedef.veritabani;
    con.setParams(params);
    Denetci denetci(con, d);
    try {
        con.connect();
        denetci.oku(gunlukler);
        denetci.sayilar();
        denetci.eklenenler(
            QStringLiteral("MUSTERI"),
            QStringLiteral("SELECT MUSTERI_AD, ID FROM MUSTERI WHERE MUSTERI_AD STARTING WITH ?"), 1, 0);
        denetci.eklenenler(
            QStringLiteral("ADRES"),
            QStringLiteral("SELECT A.MUSTERI_ID || ':' || A.ADRES_AD, A.MUSTERI_ID FROM ADRES A "
                           "JOIN MUSTERI M ON M.ID = A.MUSTERI_ID WHERE M.MUSTERI_AD STARTING WITH ?"),
            -1, 0);
        denetci.eklenenler(
            QStringLiteral("KISI"),
            QStringLiteral("SELECT K.MUSTERI_ID || ':' || K.ADI, K.MUSTERI_ID FROM KISI K "
                           "JOIN MUSTERI M ON M.ID = K.MUSTERI_ID WHERE M.MUSTERI_AD STARTING WITH ?"),
            -1, 0);
        denetci.eklenenler(QStringLiteral("CAGRI"),
                           QStringLiteral("SELECT ACIKLAMA, ID FROM SERVIS WHERE ACIKLAMA STARTING WITH ?"),
                           0, 1);
        denetci.eklenenler(QStringLiteral("ZIMMET"),
                           QStringLiteral("SELECT AD, ID FROM ZIMMET WHERE AD STARTING WITH ?"), 1, 0);
        denetci.cagriNumaralari();
        denetci.cagriGecmisleri();
        denetci.sayaclar();
        denetci.sicakZimmetler();
        denetci.iadeler();
        denetci.kesinti(int(gunlukler.size()), kesintiBasi, kesintiSonu);
        // With two or more clients, no conflict at all means the run never tested concurrent
        // changes, which is itself reported as a finding.
        if (gunlukler.size() >= 2 && d.cakismalar == 0)
            denetci.hata(
                QStringLiteral("no client met another's change: the run proved nothing about conflicts"));
        con.disconnect();
    } catch (const SqlError &e) {
        d.hatalar << QStringLiteral("the check could not read the database: %1").arg(e.message());
    }
    return d;
}

} // namespace Yuk
