#include "Localizer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace {

const QString DefaultVersiyon = QStringLiteral("1.0.0.0");
const QString DefaultTelifHakki = QStringLiteral("VEY Yazılım");
const QString DefaultYil = QStringLiteral("2014");

// The ANSI code page of a Windows locale ID, as iconv names it.
const char *codePageOf(int localeId)
{
    switch (localeId) {
    case 1055: // Turkish
        return "CP1254";
    case 1049: // Russian
    case 1058: // Ukrainian
    case 1026: // Bulgarian
        return "CP1251";
    case 1032: // Greek
        return "CP1253";
    case 1029: // Czech
    case 1038: // Hungarian
    case 1045: // Polish
    case 1050: // Croatian
    case 1051: // Slovak
        return "CP1250";
    default:
        return "CP1252";
    }
}

// Single-byte text in a Windows code page; a byte the code page does not
// define becomes U+FFFD instead of ending the read.
QString decodeCodePage(const QByteArray &bytes, const char *codePage)
{
    if (bytes.isEmpty())
        return {};
    iconv_t converter = iconv_open("UTF-16LE", codePage);
    if (converter == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error(std::string("Kod sayfası dönüştürücüsü bulunamadı: ") + codePage);

    QString result;
    result.reserve(bytes.size());
    char *in = const_cast<char *>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char16_t buffer[512];
    while (inLeft > 0) {
        char *out = reinterpret_cast<char *>(buffer);
        size_t outLeft = sizeof(buffer);
        const size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(reinterpret_cast<const QChar *>(buffer),
                      static_cast<qsizetype>((sizeof(buffer) - outLeft) / sizeof(char16_t)));
        if (done == static_cast<size_t>(-1) && errno != E2BIG) {
            result.append(QChar::ReplacementCharacter);
            ++in;
            --inLeft;
        }
    }
    iconv_close(converter);
    return result;
}

// Trims what the resource's lines may carry around them: blanks, tabs, CR.
QString trimLine(const QString &line)
{
    qsizetype begin = 0;
    qsizetype end = line.size();
    while (begin < end && line.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && line.at(end - 1).unicode() <= u' ')
        --end;
    return line.mid(begin, end - begin);
}

bool isSectionLine(const QString &line)
{
    return line.size() >= 2 && line.front() == u'[' && line.back() == u']';
}

QString sectionName(const QString &line)
{
    return trimLine(line.mid(1, line.size() - 2));
}

// A value as stored: " \n" is a line break, "\\n" the two characters \n, and
// the enclosing quotes go (the first and last character, whatever they are).
QString unquoteValue(QString value)
{
    value.replace(QStringLiteral(" \\n"), QStringLiteral("\n"));
    value.replace(QStringLiteral("\\\\n"), QStringLiteral("\\n"));
    if (value.size() < 2)
        return {};
    return value.mid(1, value.size() - 2);
}

// The text's lines, each section in its own code page. UTF-16 with a
// byte-order mark is read as it is; so is UTF-8 with one.
QStringList decodeLines(const QByteArray &data)
{
    const bool utf16 = data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF");
    const bool utf8 = data.startsWith("\xEF\xBB\xBF");
    if (utf16 || utf8) {
        QStringDecoder decoder(utf16 ? QStringDecoder::Utf16 : QStringDecoder::Utf8);
        const QString text = decoder(data);
        return text.split(u'\n');
    }

    QStringList lines;
    const char *codePage = codePageOf(0);
    for (QByteArray line : data.split('\n')) {
        // The bracketed header is ASCII in every code page.
        const QString asLatin1 = trimLine(QString::fromLatin1(line));
        if (isSectionLine(asLatin1)) {
            bool isNumber = false;
            const int localeId = sectionName(asLatin1).toInt(&isNumber);
            codePage = codePageOf(isNumber ? localeId : 0);
            lines.append(asLatin1);
            continue;
        }
        lines.append(decodeCodePage(line, codePage));
    }
    return lines;
}

} // namespace

TVeycxLocalizer::TVeycxLocalizer(QObject *parent) : QTranslator(parent)
{
    m_versiyon = DefaultVersiyon;
    m_telifHakkı = DefaultTelifHakki;
    m_yıl = DefaultYil;
}

TVeycxLocalizer::~TVeycxLocalizer()
{
    setActive(false);
}

void TVeycxLocalizer::loadFromData(const QByteArray &data)
{
    QList<Language> languages;
    QHash<QString, QString> customStrings;
    QHash<QString, QString> *section = nullptr; // lines before the first section are ignored

    for (const QString &rawLine : decodeLines(data)) {
        const QString line = trimLine(rawLine);
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (isSectionLine(line)) {
            const QString name = sectionName(line);
            if (name == CustomResourceStringsSection) {
                section = &customStrings;
                continue;
            }
            bool isNumber = false;
            const int localeId = name.toInt(&isNumber);
            if (!isNumber) {
                // A section that names no locale feeds nothing.
                section = nullptr;
                continue;
            }
            auto existing = std::find_if(languages.begin(), languages.end(),
                                         [localeId](const Language &l) { return l.localeId == localeId; });
            if (existing == languages.end()) {
                languages.append(Language{localeId, {}});
                existing = languages.end() - 1;
            }
            section = &existing->texts;
            continue;
        }
        if (!section)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            section->insert(line, QString());
            continue;
        }
        const QString name = trimLine(line.left(equals));
        section->insert(name, unquoteValue(trimLine(line.mid(equals + 1))));
    }

    m_languages = std::move(languages);
    m_customStrings = std::move(customStrings);
    refreshTexts();
}

void TVeycxLocalizer::loadFromStream(QIODevice &stream)
{
    if (!stream.isOpen() && !stream.open(QIODevice::ReadOnly))
        throw std::runtime_error("Çeviri kaynağı okunamadı: " + stream.errorString().toStdString());
    loadFromData(stream.readAll());
}

const TVeycxLocalizer::Language *TVeycxLocalizer::language(int localeId) const
{
    for (const Language &language : m_languages) {
        if (language.localeId == localeId)
            return &language;
    }
    return nullptr;
}

void TVeycxLocalizer::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    if (!QCoreApplication::instance())
        return;
    if (active) {
        // Translators installed later are asked first: Qt's catalogue goes beneath ours.
        if (!m_qtCatalogue) {
            auto catalogue = std::make_unique<QTranslator>();
            if (catalogue->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                                QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
                m_qtCatalogue = std::move(catalogue);
        }
        if (m_qtCatalogue)
            QCoreApplication::installTranslator(m_qtCatalogue.get());
        QCoreApplication::installTranslator(this);
    } else {
        QCoreApplication::removeTranslator(this);
        if (m_qtCatalogue)
            QCoreApplication::removeTranslator(m_qtCatalogue.get());
    }
}

void TVeycxLocalizer::setLocale(int localeId)
{
    if (m_localeId == localeId)
        return;
    m_localeId = localeId;
    refreshTexts();
}

QString TVeycxLocalizer::identifier(const char *context, const char *sourceText, const char *disambiguation)
{
    QString id = QString::fromUtf8(context) + u'|' + QString::fromUtf8(sourceText);
    if (disambiguation && *disambiguation)
        id += u'|' + QString::fromUtf8(disambiguation);
    id.replace(u'\n', QStringLiteral("\\n"));
    // The resource's identifiers are trimmed when read.
    return trimLine(id);
}

QString TVeycxLocalizer::text(const QString &identifier) const
{
    const Language *selected = language(m_localeId);
    if (!selected)
        return {};
    const auto found = selected->texts.constFind(identifier);
    // An empty value would blank the control; the built-in text is better.
    if (found == selected->texts.cend() || found->isEmpty())
        return {};
    return *found;
}

QString TVeycxLocalizer::translate(const char *context, const char *sourceText, const char *disambiguation,
                                   int /*n*/) const
{
    if (!m_active || !context || !sourceText)
        return {};
    return text(identifier(context, sourceText, disambiguation));
}

bool TVeycxLocalizer::isEmpty() const
{
    const Language *selected = language(m_localeId);
    return !m_active || !selected || selected->texts.isEmpty();
}

// Installing a translator already tells every widget; a new dictionary or
// language under an installed one has to do the same itself.
void TVeycxLocalizer::refreshTexts()
{
    if (!m_active || !QCoreApplication::instance())
        return;
    QEvent change(QEvent::LanguageChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
}

TVeyLocalizer::TVeyLocalizer(QObject *parent) : TVeycxLocalizer(parent)
{
}

TVeyLocalizer::~TVeyLocalizer() = default;

void TVeyLocalizer::Cevir()
{
    QFile resource(ResourcePath);
    if (!resource.open(QIODevice::ReadOnly))
        throw std::runtime_error("Çeviri kaynağı bulunamadı: " + ResourcePath.toStdString());
    loadFromStream(resource);
    // The language first: the controls hear of the change once, when the dictionary goes in.
    setLocale(TurkishLocaleId);
    setActive(true);
}
