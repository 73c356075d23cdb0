#pragma once

#include <QString>

#include <stdexcept>

// The program's settings store: text values under one key of the current user.
// On Windows this is the registry (HKEY_CURRENT_USER\Software\VEY\MirvenTeknik);
// elsewhere the same tree lives in the user's configuration folder
// (VEY/MirvenTeknik.conf), a subkey being a group inside it.

enum class RegistryRoot
{
    CurrentUser
};

inline constexpr RegistryRoot HKEY_CURRENT_USER_ROOT = RegistryRoot::CurrentUser;

namespace kvVeyRegistry {
// Held as translatable texts in the original resources; the values are fixed.
inline const QString ProgramAnahtari = QStringLiteral("Software\\VEY\\MirvenTeknik");
inline const QString AyarlarBarAnahtari = QStringLiteral("Software\\VEY\\MirvenTeknik\\AyarlarBar");
inline const QString VarMi = QStringLiteral("VarMi");
inline const QString KullaniciAdi = QStringLiteral("KullaniciAdi");
inline const QString Sifre = QStringLiteral("Sifre");
inline const QString Sunucu = QStringLiteral("Sunucu");
inline const QString VeriTabaniYolu = QStringLiteral("VeriTabaniYolu");
} // namespace kvVeyRegistry

// Raised when the store refuses a write; carries the system's reason.
class RegistryError : public std::runtime_error
{
public:
    explicit RegistryError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Returns the text value, or `defaultValue` when the key or value is missing.
// Opening the key creates it, so a first read leaves an empty program key behind.
QString RegistryOku(RegistryRoot root, const QString &key, const QString &valueName, const QString &defaultValue);
// Stores `value` as text; throws RegistryError when the store refuses the write.
void RegistryYaz(RegistryRoot root, const QString &key, const QString &valueName, const QString &value);
bool RegistryAnahtarVarMi(RegistryRoot root, const QString &key);
// Deletes the key with all its values and subkeys.
void RegistryAnahtarSil(RegistryRoot root, const QString &key);
