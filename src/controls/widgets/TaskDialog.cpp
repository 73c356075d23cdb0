/*
 * Collects a title, instruction, content, expandable details and button captions, then execute()
 * builds a QDialog from them, runs it modally and turns the clicked button into a number counted
 * up from FirstButtonResult. Buttons are plain push buttons in a bar, or command links in the body
 * whose caption's first "\n" splits the title from a description. A process-wide test state can
 * stand in for the dialog: while it is on, execute() records what would have been shown and
 * returns queued answers in order.
 */
#include "controls/widgets/TaskDialog.h"

#include <QApplication>
#include <QCommandLinkButton>
#include <QDialog>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QQueue>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One instance per process through testState(), shared by every TaskDialog.
struct TestState
{
    bool on = false;
    QQueue<int> answers;
    QList<TaskDialogRecord> history;
};

TestState &testState()
{
    static TestState state;
    return state;
}

QLabel *textLabel(const QString &name, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    // Plain text keeps the caller's line breaks and never interprets markup in data.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setMinimumWidth(360);
    // Empty text hides the label, so absent parts take no space.
    label->setVisible(!text.isEmpty());
    return label;
}

QStyle::StandardPixmap footerPixmap(TaskDialog::FooterIcon icon)
{
    switch (icon) {
    case TaskDialog::FooterIcon::Warning:
        return QStyle::SP_MessageBoxWarning;
    case TaskDialog::FooterIcon::Error:
        return QStyle::SP_MessageBoxCritical;
    default:
        // Information and any other value fall back to the information pixmap.
        return QStyle::SP_MessageBoxInformation;
    }
}

} // namespace

TaskDialog::TaskDialog(QWidget *owner)
    : QObject(owner), m_owner(owner), m_expanderCaption(QStringLiteral("Ayrıntılar"))
{
}

TaskDialog::~TaskDialog() = default;

int TaskDialog::addButton(const QString &caption)
{
    m_buttons.append(caption);
    // The first caption gets FirstButtonResult, the second that plus 1, and so on; callers compare
    // execute()'s result against these.
    return FirstButtonResult + int(m_buttons.size()) - 1;
}

int TaskDialog::execute()
{
    TestState &state = testState();
    if (state.on) {
        state.history.append({m_title, m_instruction, m_content, m_expandedText, m_buttons});
        // With no queued answer the result is 0, the same as closing without a button.
        return state.answers.isEmpty() ? 0 : state.answers.dequeue();
    }
    QPointer<QDialog> dialog = buildDialog();
    const int result = dialog->exec();
    // The owner may have taken the dialog with it while the loop ran.
    delete dialog.data();
    // Any exec result below FirstButtonResult becomes 0.
    return result >= FirstButtonResult ? result : 0;
}

QDialog *TaskDialog::buildDialog() const
{
    auto *dialog = new QDialog(m_owner);
    dialog->setObjectName(QStringLiteral("taskDialog"));
    // An empty title falls back to the application display name.
    dialog->setWindowTitle(m_title.isEmpty() ? QGuiApplication::applicationDisplayName() : m_title);

    auto *outer = new QVBoxLayout(dialog);
    // SetFixedSize ties the dialog's size to the layout's size hint, so showing or hiding the
    // footer grows or shrinks the window.
    outer->setSizeConstraint(QLayout::SetFixedSize);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The upper part on the base colour, the buttons and footer below it, as task dialogs look.
    auto *body = new QWidget(dialog);
    body->setObjectName(QStringLiteral("body"));
    body->setBackgroundRole(QPalette::Base);
    body->setAutoFillBackground(true);
    auto *bodyLayout = new QVBoxLayout(body);
    bodyLayout->setContentsMargins(16, 14, 16, 14);
    bodyLayout->setSpacing(10);
    outer->addWidget(body);

    QLabel *instruction = textLabel(QStringLiteral("instructionLabel"), m_instruction, body);
    QFont large = instruction->font();
    large.setPointSizeF(large.pointSizeF() * 1.4);
    instruction->setFont(large);
    instruction->setForegroundRole(QPalette::Link);
    bodyLayout->addWidget(instruction);
    bodyLayout->addWidget(textLabel(QStringLiteral("contentLabel"), m_content, body));

    auto *bar = new QWidget(dialog);
    bar->setObjectName(QStringLiteral("buttonBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 8, 12, 8);
    outer->addWidget(bar);

    auto *expander = new QToolButton(bar);
    expander->setObjectName(QStringLiteral("expander"));
    expander->setText(m_expanderCaption);
    expander->setCheckable(true);
    expander->setAutoRaise(true);
    expander->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    expander->setArrowType(Qt::RightArrow);
    expander->setVisible(!m_expandedText.isEmpty());
    barLayout->addWidget(expander);
    barLayout->addStretch(1);

    QList<QPushButton *> buttons;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int result = FirstButtonResult + i;
        QPushButton *button = nullptr;
        if (m_commandLinks) {
            const QString caption = m_buttons.at(i);
            // With no line break indexOf gives -1 and left(-1) keeps the whole caption;
            // "Save\nKeep changes" gives the title "Save" and the description "Keep changes".
            const qsizetype lineBreak = caption.indexOf(QLatin1Char('\n'));
            auto *link = new QCommandLinkButton(caption.left(lineBreak), body);
            if (lineBreak >= 0)
                link->setDescription(caption.mid(lineBreak + 1));
            bodyLayout->addWidget(link);
            button = link;
        } else {
            button = new QPushButton(m_buttons.at(i), bar);
            barLayout->addWidget(button);
        }
        button->setObjectName(QStringLiteral("button%1").arg(result));
        // The property lets the default-button search below find the button's result.
        button->setProperty("taskDialogResult", result);
        QObject::connect(button, &QAbstractButton::clicked, dialog,
                         [dialog, result] { dialog->done(result); });
        buttons.append(button);
    }
    if (buttons.isEmpty()) {
        // Nothing to choose from: one button that closes like Esc does.
        auto *close = new QPushButton(QStringLiteral("Tamam"), bar);
        close->setObjectName(QStringLiteral("closeButton"));
        QObject::connect(close, &QAbstractButton::clicked, dialog, &QDialog::reject);
        barLayout->addWidget(close);
        buttons.append(close);
    }
    // The first button is the default unless one's result equals m_defaultResult; 0 means no
    // choice, and the fallback close button has no result property, so it reads as 0 and never
    // matches.
    QPushButton *defaultButton = buttons.first();
    for (QPushButton *button : std::as_const(buttons)) {
        if (button->property("taskDialogResult").toInt() == m_defaultResult && m_defaultResult != 0)
            defaultButton = button;
    }
    defaultButton->setDefault(true);
    defaultButton->setFocus();

    auto *footer = new QFrame(dialog);
    footer->setObjectName(QStringLiteral("footer"));
    footer->setFrameShape(QFrame::StyledPanel);
    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(12, 8, 12, 8);
    if (m_footerIcon != FooterIcon::None) {
        auto *icon = new QLabel(footer);
        icon->setObjectName(QStringLiteral("footerIcon"));
        const int size = dialog->style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, dialog);
        icon->setPixmap(
            dialog->style()->standardIcon(footerPixmap(m_footerIcon), nullptr, dialog).pixmap(size));
        footerLayout->addWidget(icon, 0, Qt::AlignTop);
    }
    // The expanded text and the footer icon share the footer, so both are hidden while collapsed.
    auto *expandedLabel = textLabel(QStringLiteral("expandedTextLabel"), m_expandedText, footer);
    footerLayout->addWidget(expandedLabel, 1);
    outer->addWidget(footer);

    const auto expand = [expander, footer, outer](bool expanded) {
        expander->setArrowType(expanded ? Qt::DownArrow : Qt::RightArrow);
        footer->setVisible(expanded);
        // Resize now rather than on the next event, so the dialog never shows a gap.
        outer->activate();
    };
    QObject::connect(expander, &QToolButton::toggled, dialog, expand);
    // The dialog opens expanded only when asked to and there is text; with empty text the expander
    // is hidden and the footer stays hidden.
    const bool expanded = m_expandedByDefault && !m_expandedText.isEmpty();
    expander->setChecked(expanded);
    // Called directly because setChecked(false) on an unchecked button emits no toggled signal,
    // yet the footer and arrow still need setting.
    expand(expanded);

    // Sizing first gives frameGeometry the final size, so centring uses the real dimensions.
    dialog->adjustSize();
    // Centring happens when asked for or when there is no owner, on the owner's screen or else the
    // primary one; otherwise QDialog's own placement relative to the owner stands.
    if (m_position == Position::CenterOnScreen || !m_owner) {
        QScreen *screen = m_owner ? m_owner->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            QRect frame = dialog->frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            dialog->move(frame.topLeft());
        }
    }
    return dialog;
}

void TaskDialog::setTestMode(bool on)
{
    // Switching the mode leaves queued answers and history in place; resetTestState clears them.
    testState().on = on;
}

bool TaskDialog::testMode()
{
    return testState().on;
}

void TaskDialog::queueAnswer(int result)
{
    testState().answers.enqueue(result);
}

QList<TaskDialogRecord> TaskDialog::history()
{
    // Returns a copy, so later executes do not change a list already fetched.
    return testState().history;
}

void TaskDialog::resetTestState()
{
    testState().answers.clear();
    testState().history.clear();
}
