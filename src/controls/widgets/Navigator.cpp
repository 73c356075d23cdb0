/*
 * Four tool buttons and a label that move and describe the current row of the data set behind a
 * data source. DataSourceLink reports the data set, and bindDataSet rewires its scroll, reset,
 * state and destroy signals to refresh. refresh rewrites the label from the format and enables
 * each button by the current position. trigger runs the movement and shows any exception it throws
 * instead of letting it escape.
 */
#include "Navigator.h"

#include "ErrorReport.h"
#include "controls/data/DataSet.h"
#include "controls/sql/SqlError.h"
#include "controls/widgets/MessageBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

Navigator::Navigator(QWidget *parent) : QWidget(parent)
{
    m_sourceLink = new DataSourceLink(this);
    connect(m_sourceLink, &DataSourceLink::dataSetChanged, this, &Navigator::bindDataSet);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    struct Look
    {
        Button which;
        QStyle::StandardPixmap icon;
        const char *name;
        QString hint;
    };
    const Look looks[] = {
        {Button::First, QStyle::SP_MediaSkipBackward, "first", tr("İlk Kayıt")},
        {Button::Prior, QStyle::SP_MediaSeekBackward, "prior", tr("Önceki Kayıt")},
        {Button::Next, QStyle::SP_MediaSeekForward, "next", tr("Sonraki Kayıt")},
        {Button::Last, QStyle::SP_MediaSkipForward, "last", tr("Son Kayıt")},
    };
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("info"));
    m_label->setAlignment(Qt::AlignCenter);
    // Buttons are stored by their enum value, so m_buttons and button() index them the same way.
    for (const Look &look : looks) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(look.name));
        button->setIcon(style()->standardIcon(look.icon));
        button->setToolTip(look.hint);
        button->setAutoRaise(true);
        // Without focus, a click leaves focus in the editor the user is working in.
        button->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures its own button's enum value.
        connect(button, &QToolButton::clicked, this, [this, which = look.which] { trigger(which); });
        m_buttons[int(look.which)] = button;
        layout->addWidget(button);
        // The text sits between "prior" and "next", as record navigators show it.
        if (look.which == Button::Prior)
            layout->addWidget(m_label);
    }
    layout->addStretch();
    // The first refresh shows "0 / 0" with every button disabled, because no data set is bound
    // yet.
    refresh();
}

Navigator::Navigator(DataSource *source, QWidget *parent) : Navigator(parent)
{
    setDataSource(source);
}

void Navigator::setDataSource(DataSource *source)
{
    m_sourceLink->setDataSource(source);
}

void Navigator::bindDataSet(DataSet *dataSet)
{
    // All of the old data set's connections to this widget are dropped, so it no longer refreshes
    // the label.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (dataSet) {
        connect(dataSet, &DataSet::afterScroll, this, &Navigator::refresh);
        connect(dataSet, &DataSet::rowsReset, this, &Navigator::refresh);
        connect(dataSet, &DataSet::stateChanged, this, &Navigator::refresh);
        // Refreshing on destruction keeps the label and buttons from holding a position in a data
        // set that is gone.
        connect(dataSet, &QObject::destroyed, this, &Navigator::refresh);
    }
    refresh();
}

void Navigator::setTextFormat(const QString &format)
{
    m_format = format;
    refresh();
}

QString Navigator::text() const
{
    return m_label->text();
}

QToolButton *Navigator::button(Button which) const
{
    return m_buttons[int(which)];
}

void Navigator::trigger(Button which)
{
    // Without an active data set the buttons do nothing.
    if (!m_dataSet || !m_dataSet->isActive())
        return;
    // An exception from the move, such as a refused post of the row being left, is shown through
    // ErrorReport and does not reach the caller's event loop.
    try {
        switch (which) {
        case Button::First:
            m_dataSet->first();
            break;
        case Button::Prior:
            m_dataSet->prior();
            break;
        case Button::Next:
            m_dataSet->next();
            break;
        case Button::Last:
            m_dataSet->last();
            break;
        }
    } catch (const std::exception &error) {
        ErrorReport::show(error, this);
    }
}

void Navigator::refresh()
{
    const bool active = m_dataSet && m_dataSet->isActive();
    const int count = active ? m_dataSet->recordCount() : 0;
    const int index = active ? m_dataSet->recordIndex() : -1;
    QString text = m_format;
    // recordIndex is 0-based and -1 when there is no row: index 2 of 12 shows "3 / 12", and -1
    // shows "0".
    text.replace(QLatin1String("[RecordIndex]"), QString::number(index < 0 ? 0 : index + 1));
    text.replace(QLatin1String("[RecordCount]"), QString::number(count));
    m_label->setText(text);
    // Judged by the position, not bof/eof: those still hold the old row during afterScroll.
    const bool back = active && index > 0;
    // Forward needs a valid row before the last one: with 12 rows, index 11 disables next and
    // last, while index 0 disables first and prior.
    const bool forward = active && index >= 0 && index < count - 1;
    m_buttons[int(Button::First)]->setEnabled(back);
    m_buttons[int(Button::Prior)]->setEnabled(back);
    m_buttons[int(Button::Next)]->setEnabled(forward);
    m_buttons[int(Button::Last)]->setEnabled(forward);
}
