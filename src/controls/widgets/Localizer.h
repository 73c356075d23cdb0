#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QTranslator>

#include <memory>

class QIODevice;

// Translates the toolkit's own texts (context menus, standard buttons, file,
// colour and print dialogs) from an INI translation resource: one section per
// language, named by its locale ID, each line "identifier=value" with the
// value in double quotes. An identifier names one text of the toolkit as
// context|source (or context|source|disambiguation; a line break in the
// source is written \n).
//
// Installed as a translator, it answers Qt's translate() calls from the
// selected language while it is switched on.
class TVeycxLocalizer : public QTranslator
{
    Q_OBJECT

public:
    // The section whose lines are custom strings of the program, not a language.
    static inline const QString CustomResourceStringsSection = QStringLiteral("Custom Resource Strings");

    struct Language
    {
        int localeId = 0;
        QHash<QString, QString> texts; // identifier -> translated text
    };

    explicit TVeycxLocalizer(QObject *parent = nullptr);
    ~TVeycxLocalizer() override;

    QString Versiyon() const { return m_versiyon; }
    void setVersiyon(const QString &versiyon) { m_versiyon = versiyon; }
    QString TelifHakkı() const { return m_telifHakkı; }
    void setTelifHakkı(const QString &telifHakkı) { m_telifHakkı = telifHakkı; }
    QString Yıl() const { return m_yıl; }
    void setYıl(const QString &yıl) { m_yıl = yıl; }

    // Replaces the languages and custom strings with those of the text. Each
    // section is read in the code page of its locale unless the text is UTF-16
    // with a byte-order mark.
    void loadFromData(const QByteArray &data);
    // Reads the device to its end; throws std::runtime_error when it cannot be read.
    void loadFromStream(QIODevice &stream);

    const QList<Language> &languages() const { return m_languages; }
    const Language *language(int localeId) const;
    const QHash<QString, QString> &customResourceStrings() const { return m_customStrings; }

    // Switched on, the localizer is one of the application's translators
    // (above Qt's own Turkish catalogue when that is installed); off, the
    // built-in texts come back.
    void setActive(bool active);
    bool active() const { return m_active; }
    // Selects the language with this locale ID (1055: Turkish).
    void setLocale(int localeId);
    int locale() const { return m_localeId; }

    // The identifier under which a text of the toolkit is looked up.
    static QString identifier(const char *context, const char *sourceText, const char *disambiguation);
    // The text a lookup gives, or a null string when the built-in text stays.
    QString text(const QString &identifier) const;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override;

private:
    void refreshTexts();

    QString m_versiyon;
    QString m_telifHakkı;
    QString m_yıl;
    QList<Language> m_languages;
    QHash<QString, QString> m_customStrings;
    bool m_active = false;
    int m_localeId = 0;
    // Qt's own Turkish catalogue, asked for what the resource does not list.
    std::unique_ptr<QTranslator> m_qtCatalogue;
};

// The program's localizer: Cevir loads the translation resource compiled into
// the program and switches the toolkit to Turkish.
class TVeyLocalizer : public TVeycxLocalizer
{
    Q_OBJECT

public:
    // The resource path of the translation resource.
    static inline const QString ResourcePath = QStringLiteral(":/l10n/VEYLOCAL");
    static constexpr int TurkishLocaleId = 1055;

    explicit TVeyLocalizer(QObject *parent = nullptr);
    ~TVeyLocalizer() override;

    // Throws std::runtime_error when the resource is missing.
    void Cevir();
};
