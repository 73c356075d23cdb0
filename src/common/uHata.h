#pragma once

#include "controls/data/DataSet.h"

#include <QString>

#include <exception>
#include <functional>

class SqlError;

// How the program tells the user about errors that ended an action, about a
// lost database connection, and about a record another desktop changed.

// Shows the error in the main window's message dialog: `baslik` (the action's
// own failure text, e.g. "Kayıt İşlemi Yapılamadı!") and the error's Turkish
// sentence, the server's text under "Ayrıntılar". A lost connection is offered
// "Yeniden Bağlan". An aborted post shows nothing: its check has spoken.
void SetHataGoster(const std::exception &hata, const QString &baslik = {});

// Shows `metin` in the main window's message dialog with `ayrinti` (a system's or
// server's own text, which may be English) under "Ayrıntılar".
void SetAyrintiliMesajGoster(const QString &metin, const QString &ayrinti);

// Whether the error says the database connection is gone.
bool GetBaglantiKoptuMu(const std::exception &hata);
// Attaches the main connection again; false (and a message) when it is still away.
bool SetYenidenBaglan();

// Asks what to do with a record that another desktop changed (or deleted)
// while this one was editing it.
ConflictAnswer GetKayitCakismasiCevabi(const RecordConflictError &cakisma);

// Routes every error that escapes an action through SetHataGoster and asks
// about conflicts on every shared query of the data modules.
void SetHataYonetimiKur();

// Shows why the last GetSqlCalistir failed, after the action's failure text.
void SetSonSqlHatasiGoster(const QString &baslik);

// A warning the user may pass over: true when "Yine de Kaydet" is chosen, false
// for "Düzelt" (the entries stay for correcting).
bool GetUyariOnayi(const QString &uyari);

// Builds an entry panel's statement and runs it with GetSqlCalistir, re-reading
// `dataSet`. A value refused while building (a date that is none, a key that is
// no number) or a statement the server refuses is told after `baslik`, and
// nothing is stored. True when the row was stored.
bool GetKayitEkle(const std::function<QString()> &ifade, DataSet *dataSet,
                  const QString &baslik = QStringLiteral("Kayıt İşlemi Yapılamadı!"));
