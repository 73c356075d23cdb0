#pragma once

#include <QString>

// Checks of the identity and account numbers typed on the screens: whether a
// number can be right at all, before it is stored. Pure functions, no widgets.

struct DogrulamaSonucu
{
    bool gecerli = true;
    // Why the number is refused, ready to show the user; empty when it is valid.
    QString neden;

    explicit operator bool() const { return gecerli; }
    static DogrulamaSonucu Gecerli() { return {}; }
    static DogrulamaSonucu Hatali(const QString &neden) { return {false, neden}; }
};

// A Turkish IBAN: "TR", two check digits and 22 digits, 26 characters in all;
// spaces between the groups and small letters are accepted. The check digits
// must give 1 under ISO 13616 (mod 97).
DogrulamaSonucu IbanDogrula(const QString &iban);
// The IBAN as stored: spaces removed, letters upper case.
QString IbanSade(const QString &iban);

// Digits of a tax number and of a postal code. Both may start with 0, which the number
// columns holding them drop: their editors and grid columns show the zeros again.
constexpr int VergiNoUzunlugu = 10;
constexpr int PostaKoduUzunlugu = 5;

// A tax number (Vergi Kimlik No): ten digits, the last one the check digit of
// the first nine.
DogrulamaSonucu VergiNoDogrula(const QString &vergiNo);

// A Turkish identity number (T.C. Kimlik No): eleven digits, the first not 0,
// the tenth and eleventh its two check digits.
DogrulamaSonucu TcKimlikNoDogrula(const QString &tcKimlikNo);

// A number left empty is no number to check: it passes; a typed one goes through
// `dogrula` (VergiNoDogrula, TcKimlikNoDogrula).
DogrulamaSonucu GirildiyseDogrula(const QString &numara, DogrulamaSonucu (*dogrula)(const QString &));
