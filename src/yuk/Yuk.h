#pragma once

// Many desktops on one Firebird server: the client each desktop process runs, and the
// check of the database against what every client wrote down that it did.
#include <QString>
#include <QStringList>

namespace Yuk {

// What a client needs to reach the shared database.
struct Hedef
{
    QString sunucu;     // "127.0.0.1/PORT"
    QString veritabani; // path of the database file on the server
};

// The rows every client works on together (made by hazirla), found by their marks.
const QString SicakCagriEtiketi = QStringLiteral("Yük sıcak çağrı");
const QString SicakMusteriEtiketi = QStringLiteral("Yük Sıcak Müşteri");
const QString SicakZimmetEtiketi = QStringLiteral("Yük Sıcak Zimmet");
const QString TeknisyenSoyadi = QStringLiteral("Yük Teknisyeni");
const QString SicakPersonelSoyadi = QStringLiteral("Yük Zimmetçisi");
// Marks of what the clients add: "Yük İstemci 3 …" in names and texts.
const QString IstemciEtiketi = QStringLiteral("Yük İstemci");

// Creates the database on the server with its day-one data and the shared rows.
void hazirla(const Hedef &hedef);

// One client: runs operations until `saniye` seconds have passed, writing one journal
// line per operation (tab-separated: kind, outcome, wall time in ms, duration in µs,
// then the kind's own fields). Returns the process exit code.
int istemciCalistir(const Hedef &hedef, int no, double saniye, const QString &gunluk, quint32 tohum);

// Inserts `satir` customers the way the customer screen stores them (data set post),
// for the insert benchmark: attaches, prints "HAZIR", waits for a line on its input,
// inserts, prints "BITTI". Returns the process exit code.
int musteriYaz(const Hedef &hedef, int no, int satir);

// What the check found; empty `hatalar` means the database holds exactly what the
// journals say was written.
struct Denetim
{
    QStringList hatalar;
    QStringList bilgiler; // figures worth printing
    long long denemeler = 0;
    long long kayitlar = 0;   // acknowledged writes
    long long cakismalar = 0; // conflicts and locks reported to their clients
    long long baglantiKayiplari = 0;
    double p50ms = 0;
    double p99ms = 0;
};

// `kesintiBasi`/`kesintiSonu`: the wall times (ms) the server was away, 0 when it was
// not stopped; then every client must have reported the loss and written again after.
Denetim denetle(const Hedef &hedef, const QStringList &gunlukler, qint64 kesintiBasi, qint64 kesintiSonu);

} // namespace Yuk
