/*
 * Builds the login dialog in code and joins it to the login component, which uses the general
 * module's main connection when that module exists. The Giriş button passes the two fields to the
 * component; only a successful attempt comes back to close the dialog, since failures end the
 * process. Enter moves the focus between controls, and the file also holds the shared updater and
 * the window title built from it.
 */
#include "uGiris.h"

#include "User.h"

#include "controls/widgets/ProcessExit.h"
#include "controls/widgets/Updater.h"
#include "data/uDmGenel.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

// Set at the end of the constructor and cleared by the destructor.
TFGiris *FGiris = nullptr;

// Created on the first call and reused after that, through C++ local-static initialisation. The
// application object should exist by then so that it can become the updater's parent. TS_VERSION
// must be a string-literal macro for QStringLiteral to accept it.
Updater *Guncelleyici()
{
    // Owned by the application object, as long-lived as the program.
    static Updater *updater = [] {
        auto *u = new Updater(QCoreApplication::instance());
        u->setVersionNumber(QStringLiteral(TS_VERSION));
        u->setInfoFileUrl(QStringLiteral("/usr/share/teknik-servis/guncelleme.ini"));
        return u;
    }();
    return updater;
}

// The fixed prefix followed by the updater's version number.
QString ProgramBasligi()
{
    return QStringLiteral("Teknik Servis v") + Guncelleyici()->versionNumber();
}

namespace {

// Draws a 120 by 150 picture: a circle of radius 30 centred at (60, 58), a line from that centre
// to (80, 38), and the two-line text in the band from y 100 to 140.
QPixmap productPicture()
{
    QPixmap picture(120, 150);
    picture.fill(QColor(0x2b, 0x57, 0x9a));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 4));
    painter.drawEllipse(QPoint(60, 58), 30, 30);
    painter.drawLine(60, 58, 80, 38);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSize(11);
    painter.setFont(font);
    painter.drawText(QRect(0, 100, 120, 40), Qt::AlignCenter, QStringLiteral("Teknik\nServis"));
    return picture;
}

QLabel *boldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

TFGiris::TFGiris(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FGiris"));
    setWindowTitle(QStringLiteral("Giriş"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    setStyleSheet(QStringLiteral("TFGiris { background: #c0c0c0; }"
                                 "QLineEdit { background: #3a3a3a; color: white; font-weight: bold;"
                                 " border: 1px solid #202020; padding: 3px; }"));

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(productPicture());
    Image1->setAlignment(Qt::AlignCenter);
    AdvReflectionLabel1 = boldLabel(QStringLiteral("Kullanıcı Adı"), this);
    AdvReflectionLabel2 = boldLabel(QStringLiteral("Şifresi"), this);
    cxTextEdit1 = new QLineEdit(this);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit(this);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    btnGiris = new QPushButton(QStringLiteral("Giriş"), this);
    btnGiris->setObjectName(QStringLiteral("btnGiris"));
    btnGiris->setDefault(true);
    btnCikis = new QPushButton(QStringLiteral("Çıkış"), this);
    btnCikis->setObjectName(QStringLiteral("btnCikis"));

    NorvaleKullanici1 = new TNorvaleKullanici(this);
    NorvaleKullanici1->setObjectName(QStringLiteral("NorvaleKullanici1"));
    // Without the general module the component has no connection, and pressing Giriş then throws
    // LoginError.
    if (DmGenel)
        NorvaleKullanici1->setBaglanti(&DmGenel->con);

    auto *fields = new QGridLayout;
    fields->addWidget(AdvReflectionLabel1, 0, 0);
    fields->addWidget(cxTextEdit1, 0, 1);
    fields->addWidget(AdvReflectionLabel2, 1, 0);
    fields->addWidget(cxTextEdit2, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnGiris);
    buttons->addWidget(btnCikis);
    fields->addLayout(buttons, 2, 0, 1, 2);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(Image1);
    layout->addLayout(fields);

    // The filter sees these four controls' key events before the controls do.
    for (QWidget *control : std::initializer_list<QWidget *>{cxTextEdit1, cxTextEdit2, btnGiris, btnCikis})
        control->installEventFilter(this);

    connect(btnGiris, &QPushButton::clicked, this, &TFGiris::btnGirisClick);
    connect(btnCikis, &QPushButton::clicked, this, &TFGiris::btnCikisClick);
    FGiris = this;
}

void TFGiris::btnGirisClick()
{
    NorvaleKullanici1->GirisBilgileri().KullaniciAdi = cxTextEdit1->text();
    NorvaleKullanici1->GirisBilgileri().Sifresi = cxTextEdit2->text();
    NorvaleKullanici1->setGiris(true);
    // Giris() is true only after a successful attempt. The dialog is accepted only while it is
    // shown.
    if (NorvaleKullanici1->Giris() && isVisible())
        accept();
}

void TFGiris::btnCikisClick()
{
    ProcessExit::now(0);
}

namespace {

// Matches both the main Return key and the keypad Enter.
bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

// Returning true consumes the event, so the watched control never receives it; all other events go
// on to QDialog.
bool TFGiris::eventFilter(QObject *watched, QEvent *event)
{
    // The form sees Enter before its controls: a focused button would take it as a
    // press ("Çıkış" would end the program), so Enter only ever moves the focus on.
    if (isEnter(event)) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Catches an Enter that reaches the dialog itself, such as one from a control without the filter,
// so QDialog never turns it into a press of the default Giriş button.
void TFGiris::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Clears the global only while it still names this dialog.
TFGiris::~TFGiris()
{
    if (FGiris == this)
        FGiris = nullptr;
}
