/*
 * Turns any exception that escaped an action into what the user reads, and shows it. text() picks
 * a Turkish first line by the exception's dynamic type; for a SqlError of kind Other with server
 * details, it swaps the general closing sentence for one read from the error's codes by
 * otherServerText. details() keeps the server's or library's own words apart. show() drops silent
 * errors, then hands the error to the presenter if one is set, else to a message box. The
 * presenter is one function shared by every call until it is reset.
 */
#include "ErrorReport.h"

#include "MessageBox.h"

#include "controls/data/DataSet.h"
#include "controls/data/FilterExpression.h"
#include "controls/sql/SqlError.h"

#include <ibase.h>

#include <QRegularExpression>

#include <system_error>

namespace {

// A function-local static exists on first use, whatever order statics start in. An empty function
// means "show a message box".
ErrorReport::Presenter &presenter()
{
    static ErrorReport::Presenter current;
    return current;
}

// Stands in for a thrown value that is no std::exception. details() gives it no text, so the user
// sees only the general sentence.
struct UnknownError : std::exception
{
    const char *what() const noexcept override { return "unknown"; }
};

// The column a server text names ('column "FIRMA"."AD"', 'column AD'), or empty.
QString namedColumn(const QString &serverText)
{
    // Tried first. 'column "FIRMA"."AD"' gives FIRMA.AD; the bare pattern alone would stop at the
    // first closing quote and give only FIRMA.
    static const QRegularExpression quoted(QStringLiteral("column \"([^\"]+)\"\\.\"([^\"]+)\""));
    // Also takes "Column unknown - X", quoted or not. An unquoted dotted name stays whole: column
    // T.AD gives T.AD.
    static const QRegularExpression bare(
        QStringLiteral("[Cc]olumn (?:unknown\\s*-\\s*)?\"?([A-Za-z0-9_$.]+)\"?"));
    QRegularExpressionMatch match = quoted.match(serverText);
    if (match.hasMatch())
        return match.captured(1) + QLatin1Char('.') + match.captured(2);
    match = bare.match(serverText);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The name after the server's "Table unknown" (column, procedure) line, or empty.
QString unknownName(const QString &serverText)
{
    const QStringList lines = serverText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // i + 1 < size keeps a next line to return. The first line ending in " unknown" wins; a match
    // on the last line is passed over, giving empty.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (lines.at(i).trimmed().endsWith(QLatin1String(" unknown")))
            return lines.at(i + 1).trimmed();
    }
    return {};
}

// "…: X." or "…." as the server named X or not.
QString withName(const QString &head, const QString &name)
{
    // Head "X" with name "AD" gives "X: AD."; with an empty name it gives "X.".
    return name.isEmpty() ? head + QLatin1Char('.') : head + QStringLiteral(": ") + name + QLatin1Char('.');
}

// The user exception's own text as a trigger or procedure raised it: the server names
// the exception ("exception 1", "E_STOK"), then its text, then where it was raised.
QString raisedText(const QString &serverText)
{
    const QStringList lines = serverText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // For lines "exception 1", "E_STOK", "Stok yetersiz", "At trigger …" the result is "Stok
    // yetersiz". With only "exception 1" and "E_STOK" it is "E_STOK". If the line two below is an
    // "At " location, the line right after is taken instead.
    for (int i = 0; i + 1 < lines.size(); ++i) {
        if (!lines.at(i).startsWith(QLatin1String("exception ")))
            continue;
        if (i + 2 < lines.size() && !lines.at(i + 2).startsWith(QLatin1String("At ")))
            return lines.at(i + 2).trimmed();
        return lines.at(i + 1).trimmed();
    }
    return {};
}

// A Turkish first line for the server's errors the general kinds leave as "could not be done".
QString otherServerText(const SqlError &sql)
{
    const QString server = sql.details();
    // Codes are tried in this order and the first one the error carries decides. A null refused by
    // a validation rule is told apart by the server's "*** null ***" marker.
    if (sql.hasCode(isc_not_valid) || sql.hasCode(isc_not_valid_for)) {
        if (server.contains(QLatin1String("*** null ***")))
            return withName(QStringLiteral("Zorunlu bir alan boş bırakılamaz"), namedColumn(server));
        return withName(QStringLiteral("Girilen değer alanın kuralına uymuyor"), namedColumn(server));
    }
    if (sql.hasCode(isc_check_constraint) || sql.hasCode(isc_integ_fail))
        return QStringLiteral("Girilen değer veritabanının bir kuralına uymuyor.");
    if (sql.hasCode(isc_convert_error))
        return QStringLiteral("Girilen değer alanın türüne çevrilemedi (ör. sayı ya da tarih beklenen yere "
                              "metin).");
    if (sql.hasCode(isc_exception_integer_divide_by_zero) || sql.hasCode(isc_exception_float_divide_by_zero))
        return QStringLiteral("Hesaplama yapılamadı: sıfıra bölme.");
    if (sql.hasCode(isc_arith_except))
        return QStringLiteral("Hesaplama yapılamadı: değer aralık dışında ya da alanına sığmıyor.");
    if (sql.hasCode(isc_except) || sql.hasCode(isc_except2)) {
        const QString raised = raisedText(server);
        return raised.isEmpty() ? QStringLiteral("Veritabanındaki bir kural işlemi durdurdu.")
                                : QStringLiteral("Veritabanındaki bir kural işlemi durdurdu: ") + raised;
    }
    if (sql.hasCode(isc_login))
        return QStringLiteral("Veritabanı kullanıcı adı ya da parolası sunucu tarafından kabul edilmedi.");
    if (sql.hasCode(isc_no_priv))
        return QStringLiteral("Bu işlem için veritabanında yetkiniz yok.");
    if (sql.hasCode(isc_bad_db_format))
        return QStringLiteral("Seçilen dosya bir veritabanı değil ya da bu sürümle açılamıyor.");
    if (sql.hasCode(isc_io_error))
        return QStringLiteral("Veritabanı dosyası açılamadı: dosya yok ya da erişim izni yok.");
    if (sql.hasCode(isc_unavailable))
        return QStringLiteral("Veritabanı sunucusuna ya da veritabanı motoruna ulaşılamadı.");
    if (sql.hasCode(isc_dsql_relation_err) || sql.hasCode(isc_dsql_field_err) ||
        sql.hasCode(isc_dsql_procedure_err))
        return withName(QStringLiteral("Veritabanında bu programın beklediği bir tablo ya da sütun yok; "
                                       "veritabanının sürümünü denetleyin"),
                        unknownName(server));
    // No known code: the general sentence comes back, so the caller's rebuilt text reads the same
    // as before.
    return SqlError::kindText(SqlErrorKind::Other);
}

// The system's reason for a file or device failure, in Turkish.
QString systemText(const std::system_error &error)
{
    // default_error_condition maps the platform's own code onto the portable errc values, so one
    // comparison serves every system.
    const std::error_condition condition = error.code().default_error_condition();
    if (condition == std::errc::no_such_file_or_directory || condition == std::errc::not_a_directory)
        return QStringLiteral("Dosya ya da klasör bulunamadı.");
    if (condition == std::errc::permission_denied || condition == std::errc::operation_not_permitted)
        return QStringLiteral("Bu dosyaya ya da klasöre erişim izniniz yok.");
    if (condition == std::errc::no_space_on_device)
        return QStringLiteral("Diskte yer kalmadı.");
    if (condition == std::errc::read_only_file_system)
        return QStringLiteral("Disk salt okunur; dosya yazılamadı.");
    if (condition == std::errc::file_exists)
        return QStringLiteral("Bu adda bir dosya zaten var.");
    return QStringLiteral("Dosya işlemi yapılamadı.");
}

} // namespace

QString ErrorReport::text(const std::exception &error)
{
    if (const auto *sql = dynamic_cast<const SqlError *>(&error)) {
        // Our own errors carry their Turkish sentence; the server's that no kind describes
        // are read by their codes (after the step or line a script error names).
        const QString general = SqlError::kindText(SqlErrorKind::Other);
        const QString first = sql->userText();
        // Only a trailing general sentence is replaced. A prefix, such as the step or line a
        // script error names, is kept in front of the specific text.
        if (sql->kind() == SqlErrorKind::Other && !sql->details().isEmpty() && first.endsWith(general))
            return first.chopped(general.size()) + otherServerText(*sql);
        return first;
    }
    if (const auto *system = dynamic_cast<const std::system_error *>(&error))
        return systemText(*system);
    if (const auto *filter = dynamic_cast<const FilterError *>(&error))
        return filter->message();
    if (dynamic_cast<const std::bad_alloc *>(&error))
        return QStringLiteral("İşlem için yeterli bellek yok.");
    return QStringLiteral("Beklenmeyen bir hata oluştu; işlem yapılamadı.");
}

QString ErrorReport::details(const std::exception &error)
{
    if (const auto *sql = dynamic_cast<const SqlError *>(&error))
        return sql->details();
    // A FilterError's message is already its first line, and UnknownError's what() is a
    // placeholder, so neither gets details.
    if (dynamic_cast<const FilterError *>(&error) || dynamic_cast<const UnknownError *>(&error))
        return {};
    // Any other exception's what() is taken as local 8-bit text and becomes the details.
    return QString::fromLocal8Bit(error.what());
}

bool ErrorReport::isSilent(const std::exception &error)
{
    // A PostAborted was already explained by whoever refused the post, so it is not shown again.
    return dynamic_cast<const PostAborted *>(&error) != nullptr;
}

void ErrorReport::show(const std::exception &error, QWidget *parent)
{
    if (isSilent(error))
        return;
    // A set presenter takes the place of the message box entirely; details are then its own
    // business.
    if (presenter()) {
        presenter()(error, parent);
        return;
    }
    const QString more = details(error);
    // Details are left off when empty or identical to the first line, so the same sentence is not
    // shown twice.
    MessageBox::show(more.isEmpty() || more == text(error)
                         ? text(error)
                         : text(error) + QStringLiteral("\n\nAyrıntılar: ") + more,
                     parent);
}

void ErrorReport::showCurrent(QWidget *parent)
{
    try {
        // Rethrows the exception now being handled, to catch it by type. Called outside a catch
        // block, this ends the program through std::terminate.
        throw;
    } catch (const std::exception &error) {
        show(error, parent);
    } catch (...) {
        show(UnknownError(), parent);
    }
}

void ErrorReport::setPresenter(Presenter p)
{
    presenter() = std::move(p);
}

void ErrorReport::resetPresenter()
{
    presenter() = nullptr;
}
