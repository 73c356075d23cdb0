#include "ErrorReport.h"

#include "MessageBox.h"

#include "controls/data/DataSet.h"
#include "controls/data/FilterExpression.h"
#include "controls/sql/SqlError.h"

namespace {

ErrorReport::Presenter &presenter()
{
    static ErrorReport::Presenter current;
    return current;
}

struct UnknownError : std::exception
{
    const char *what() const noexcept override { return "unknown"; }
};

} // namespace

QString ErrorReport::text(const std::exception &error)
{
    if (const auto *sql = dynamic_cast<const SqlError *>(&error))
        return sql->userText();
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
    if (dynamic_cast<const FilterError *>(&error) || dynamic_cast<const UnknownError *>(&error))
        return {};
    return QString::fromLocal8Bit(error.what());
}

bool ErrorReport::isSilent(const std::exception &error)
{
    return dynamic_cast<const PostAborted *>(&error) != nullptr;
}

void ErrorReport::show(const std::exception &error, QWidget *parent)
{
    if (isSilent(error))
        return;
    if (presenter()) {
        presenter()(error, parent);
        return;
    }
    const QString more = details(error);
    MessageBox::show(more.isEmpty() || more == text(error)
                         ? text(error)
                         : text(error) + QStringLiteral("\n\nAyrıntılar: ") + more,
                     parent);
}

void ErrorReport::showCurrent(QWidget *parent)
{
    try {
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
