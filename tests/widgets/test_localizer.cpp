// The localizer of the toolkit's own texts: how the translation resource is read,
// and that once switched on, Qt's standard menus, buttons and dialogs speak Turkish.
#include "app/uAna.h"
#include "controls/widgets/Localizer.h"
#include "support/CaseText.h"
#include "support/ModalHelper.h"
#include "support/TestProgram.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// ---- Reading the resource ---------------------------------------------------------------

struct Loading
{
    // One resource-reading case: a name for the test, the raw bytes, the locale to look up, and
    // the identifier whose text is checked.
    const char *name;
    QByteArray data; // the resource's bytes as stored
    // The number in a section header, so [1055] gives 1055.
    int localeId;
    QString identifier;
    std::optional<QString> expected; // nullopt: the language has no such entry
};

// Prints the case as its name and quoted identifier in GoogleTest's messages.
void PrintTo(const Loading &c, std::ostream *os)
{
    *os << c.name << ' ' << casetext::quoted(c.identifier);
}

class ResourceLoading : public ::testing::TestWithParam<Loading>
{
};

// Loads the bytes and looks up the language for the case's locale. When no text is expected,
// either the language is missing or it lacks the identifier; otherwise both must exist and the
// text must match exactly.
TEST_P(ResourceLoading, ReadsEntriesAsTheRulesSay)
{
    const Loading &c = GetParam();
    TVeycxLocalizer localizer;
    localizer.loadFromData(c.data);
    const TVeycxLocalizer::Language *language = localizer.language(c.localeId);
    if (!c.expected) {
        EXPECT_TRUE(!language || !language->texts.contains(c.identifier));
        return;
    }
    ASSERT_NE(language, nullptr);
    ASSERT_TRUE(language->texts.contains(c.identifier));
    EXPECT_EQ(language->texts.value(c.identifier), *c.expected);
}

// Builds a UTF-16 resource: the two-byte order mark followed by each code unit of the text as two
// bytes, as they lie in memory.
QByteArray utf16WithBom(const QString &text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    return bytes;
}

// A value loses its first and last characters whether or not they are quotes, so A=Tamam gives
// "ama" and a lone quote gives nothing; inner quotes stay. Only the first equals sign splits,
// blanks around it go, and a later duplicate replaces an earlier one. A blank then backslash-n
// becomes a line break with the blank dropped; a doubled backslash, or one without a blank, stays
// as written. Lines are trimmed; blank and ';' lines, and lines before any section, are skipped.
// Each section is read in its own code page.
INSTANTIATE_TEST_SUITE_P(
    Rules, ResourceLoading,
    ::testing::Values(
        Loading{"QuotesGo", "[1055]\r\nA=\"Tamam\"\r\n", 1055, "A", u"Tamam"_s},
        Loading{"InnerQuotesStay", "[1055]\r\nA=\"\"%s\" dosyas\xFD yok\"\r\n", 1055, "A",
                u"\"%s\" dosyası yok"_s},
        Loading{"BlanksAroundEqualsGoBlanksInQuotesStay",
                "[1055]\r\ndxSBAR_RIBBONFORM_CLOSE = \" Kapat \"\r\n", 1055, "dxSBAR_RIBBONFORM_CLOSE",
                u" Kapat "_s},
        Loading{"BlankBackslashNIsALineBreak",
                "[1055]\r\nA=\"Bir arac\xFD bile\xFE"
                "en Eksik! \\nL\xFCtfen Forma Bile\xFE"
                "en Ekleyin\"\r\n",
                1055, "A", u"Bir aracı bileşen Eksik!\nLütfen Forma Bileşen Ekleyin"_s},
        Loading{"DoubledBackslashNStaysTwoCharacters", "[1055]\r\nA=\"a\\\\nb\"\r\n", 1055, "A", u"a\\nb"_s},
        Loading{"BackslashNWithoutBlankStays", "[1055]\r\nA=\"a\\nb\"\r\n", 1055, "A", u"a\\nb"_s},
        Loading{"LaterDuplicateWins", "[1055]\r\nA=\"Pencere\"\r\nA=\"Pencere K\xFC\xE7\xFClt\"\r\n", 1055,
                "A", u"Pencere Küçült"_s},
        Loading{"OnlyTheFirstEqualsSplits", "[1055]\r\nA=\"x=y\"\r\n", 1055, "A", u"x=y"_s},
        Loading{"LineWithoutEqualsIsAnEmptyEntry", "[1055]\r\nYalniz\r\n", 1055, "Yalniz", QString()},
        Loading{"ValueWithoutQuotesLosesItsEnds", "[1055]\r\nA=Tamam\r\n", 1055, "A", u"ama"_s},
        Loading{"OneCharacterValueLosesAll", "[1055]\r\nA=\"\r\n", 1055, "A", QString()},
        Loading{"LinesAreTrimmed", "[1055]\r\n \t A=\"x\" \t \r\n", 1055, "A", u"x"_s},
        Loading{"CommentLinesAreSkipped", "[1055]\r\n;A=\"x\"\r\n", 1055, ";A", std::nullopt},
        Loading{"BlankLinesAreSkipped", "[1055]\r\n\r\n   \r\nA=\"x\"\r\n", 1055, "A", u"x"_s},
        Loading{"LfLineEndsToo", "[1055]\nA=\"x\"\nB=\"y\"\n", 1055, "B", u"y"_s},
        Loading{"LinesBeforeAnySectionAreIgnored", "A=\"x\"\r\n[1055]\r\nB=\"y\"\r\n", 1055, "A",
                std::nullopt},
        Loading{"OtherSectionsAreOtherLanguages", "[1033]\r\nA=\"x\"\r\n[1055]\r\nB=\"y\"\r\n", 1055, "A",
                std::nullopt},
        Loading{"OtherSectionKeepsItsOwnEntries", "[1033]\r\nA=\"x\"\r\n[1055]\r\nB=\"y\"\r\n", 1033, "A",
                u"x"_s},
        Loading{"MissingSectionMeansNoLanguage", "[1033]\r\nA=\"x\"\r\n", 1055, "A", std::nullopt},
        Loading{"BlanksInsideTheHeaderGo", "[ 1055 ]\r\nA=\"x\"\r\n", 1055, "A", u"x"_s},
        Loading{"CustomStringsAreNoLanguage", "[Custom Resource Strings]\r\nA=\"x\"\r\n", 0, "A",
                std::nullopt},
        Loading{"CodePage1254Letters", "[1055]\r\nA=\"\xDDptal \xDE\xD0\xFE\xF0\xFD\xE7\xF6\xFC\"\r\n", 1055,
                "A", u"İptal ŞĞşğıçöü"_s},
        Loading{"EachSectionInItsOwnCodePage", "[1049]\r\nA=\"\xCF\"\r\n[1055]\r\nA=\"\xDE\"\r\n", 1049, "A",
                u"П"_s},
        Loading{"Utf16WithByteOrderMark", utf16WithBom(u"[1055]\r\nA=\"İptal\"\r\n"_s), 1055, "A",
                u"İptal"_s}),
    [](const ::testing::TestParamInfo<Loading> &info) { return std::string(info.param.name); });

// The [Custom Resource Strings] section goes to customResourceStrings and is not listed among the
// languages, so only the numbered section appears.
TEST(ResourceLoading, CustomStringsSectionFeedsTheCustomStrings)
{
    TVeycxLocalizer localizer;
    localizer.loadFromData("[Custom Resource Strings]\r\nA=\"x\"\r\n[1055]\r\nB=\"y\"\r\n");
    EXPECT_EQ(localizer.customResourceStrings().value(u"A"_s), u"x"_s);
    ASSERT_EQ(localizer.languages().size(), 1);
    EXPECT_EQ(localizer.languages().front().localeId, 1055);
}

// A fresh TVeyLocalizer has its text properties filled and stays inactive until it is switched on.
TEST(ResourceLoading, DefaultsOfTheTextProperties)
{
    TVeyLocalizer localizer;
    EXPECT_EQ(localizer.Versiyon(), u"1.0.0.0"_s);
    EXPECT_EQ(localizer.Yıl(), u"2014"_s);
    EXPECT_FALSE(localizer.TelifHakkı().isEmpty());
    EXPECT_FALSE(localizer.active());
}

// The program's own resource: Turkish, read in its code page, every value usable.
TEST(ProgramResource, IsTurkishAndWholeInCodePage1254)
{
    // Reads the program's own resource at ResourcePath: it must start with neither the UTF-16 nor
    // the UTF-8 byte-order mark and must use CR LF line ends.
    QFile file(TVeyLocalizer::ResourcePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_FALSE(bytes.startsWith("\xFF\xFE"));
    EXPECT_FALSE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_TRUE(bytes.contains("\r\n"));

    // Every Turkish entry must have a '|' in its identifier, splitting context from source text, a
    // non-empty value, no replacement character, which would mark a byte the code page could not
    // read, and no leading quote left over.
    TVeycxLocalizer localizer;
    localizer.loadFromData(bytes);
    const TVeycxLocalizer::Language *turkish = localizer.language(TVeyLocalizer::TurkishLocaleId);
    ASSERT_NE(turkish, nullptr);
    EXPECT_GT(turkish->texts.size(), 300);
    for (auto it = turkish->texts.cbegin(); it != turkish->texts.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        EXPECT_TRUE(it.key().contains(u'|'));
        EXPECT_FALSE(it.value().isEmpty());
        EXPECT_FALSE(it.value().contains(QChar::ReplacementCharacter));
        EXPECT_NE(it.value().front(), u'"');
    }
    EXPECT_EQ(turkish->texts.value(u"QPlatformTheme|Cancel"_s), u"İptal"_s);
    // The identifier keeps backslash-n as two characters, while the value holds a real line break.
    EXPECT_EQ(turkish->texts.value(u"QFileDialog|%1 already exists.\\nDo you want to replace it?"_s),
              u"%1 zaten var.\nDeğiştirmek istiyor musunuz?"_s);
}

// ---- The switched-on localizer in front of Qt's widgets ---------------------------------

QString plain(QString text)
{
    text = text.section(u'\t', 0, 0); // without the shortcut Qt appends
    return text;
}

// Collects the texts of the menu's actions, separators left out, each without its shortcut.
QStringList actionTexts(const QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions()) {
        if (!action->isSeparator())
            texts.append(plain(action->text()));
    }
    return texts;
}

// Opens the widget's own context menu (a popup with its own loop) and reads its items.
QStringList contextMenuOf(QWidget *widget)
{
    // The widget's context-menu handler runs the menu in a nested loop and returns only once it
    // closes, so a zero-delay timer, which fires inside that loop, reads the active popup and
    // closes it. If no popup is open when the timer fires, the list stays empty.
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            texts = actionTexts(*menu);
            menu->close();
        }
    });
    // Sent synchronously to the widget at a point two pixels in, with the matching global
    // position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &event);
    return texts;
}

// Fixture whose tests each run with a new TVeyLocalizer switched on.
class SwitchedOn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        localizer = std::make_unique<TVeyLocalizer>();
        localizer->Cevir();
        // Delivers the posted LanguageChange events now, so widgets retranslate before the test
        // reads any text rather than at some later point in it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    }
    // The localizer is destroyed first, then any window a test left open fails that test.
    void TearDown() override
    {
        localizer.reset();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    std::unique_ptr<TVeyLocalizer> localizer;
};

// Switching the localizer off brings back Qt's English texts in a menu built afterwards.
TEST_F(SwitchedOn, LineEditContextMenuIsTurkishAndTheEnglishComesBackWhenSwitchedOff)
{
    QLineEdit edit;
    edit.setText(u"metin"_s);
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(actionTexts(*menu), (QStringList{u"&Geri Al"_s, u"&Yinele"_s, u"&Kes"_s, u"K&opyala"_s,
                                               u"Ya&pıştır"_s, u"Sil"_s, u"Tümünü Seç"_s}));

    localizer->setActive(false);
    menu.reset(edit.createStandardContextMenu());
    EXPECT_EQ(actionTexts(*menu).front(), u"&Undo"_s);
}

// Spin box and scroll bar build their menus only inside their context-menu handlers, so they are
// shown and go through contextMenuOf; each is closed afterwards.
TEST_F(SwitchedOn, TextEditAndSpinBoxAndScrollBarMenusAreTurkish)
{
    QPlainTextEdit text;
    std::unique_ptr<QMenu> menu(text.createStandardContextMenu());
    EXPECT_TRUE(actionTexts(*menu).contains(u"Ya&pıştır"_s));

    QSpinBox spin;
    spin.show();
    const QStringList spinItems = contextMenuOf(&spin);
    EXPECT_TRUE(spinItems.contains(u"&Bir Artır"_s)) << spinItems.join(u", ").toStdString();
    EXPECT_TRUE(spinItems.contains(u"Bir &Azalt"_s));
    EXPECT_TRUE(spinItems.contains(u"&Tümünü Seç"_s));
    spin.close();

    QScrollBar bar(Qt::Vertical);
    bar.show();
    const QStringList barItems = contextMenuOf(&bar);
    EXPECT_EQ(barItems.value(0), u"Buraya kaydır"_s) << barItems.join(u", ").toStdString();
    EXPECT_TRUE(barItems.contains(u"En üst"_s));
    EXPECT_TRUE(barItems.contains(u"Bir sayfa aşağı"_s));
    bar.close();
}

// One standard button: its test name, the button, Qt's source text and the Turkish text expected.
struct StandardButton
{
    const char *name;
    QDialogButtonBox::StandardButton button;
    const char *source; // Qt's own text, in the context QPlatformTheme
    const char16_t *text;
};

// Names the case in GoogleTest's messages.
void PrintTo(const StandardButton &c, std::ostream *os)
{
    *os << c.name;
}

class StandardButtons : public SwitchedOn, public ::testing::WithParamInterface<StandardButton>
{
};

// Two checks per button: the text the button box shows, and what the localizer itself returns for
// Qt's source text in the QPlatformTheme context.
TEST_P(StandardButtons, AreTurkish)
{
    const StandardButton &c = GetParam();
    QDialogButtonBox box(c.button);
    EXPECT_EQ(box.button(c.button)->text(), QString::fromUtf16(c.text));
    // The text is the resource's own, not one of a catalogue beneath it.
    EXPECT_EQ(localizer->translate("QPlatformTheme", c.source), QString::fromUtf16(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, StandardButtons,
    ::testing::Values(StandardButton{"Ok", QDialogButtonBox::Ok, "OK", u"Tamam"},
                      StandardButton{"Cancel", QDialogButtonBox::Cancel, "Cancel", u"İptal"},
                      StandardButton{"Yes", QDialogButtonBox::Yes, "&Yes", u"&Evet"},
                      StandardButton{"No", QDialogButtonBox::No, "&No", u"&Hayır"},
                      StandardButton{"Save", QDialogButtonBox::Save, "Save", u"Kaydet"},
                      StandardButton{"Close", QDialogButtonBox::Close, "Close", u"Kapat"},
                      StandardButton{"Apply", QDialogButtonBox::Apply, "Apply", u"Uygula"},
                      StandardButton{"Reset", QDialogButtonBox::Reset, "Reset", u"Sıfırla"},
                      StandardButton{"Help", QDialogButtonBox::Help, "Help", u"Yardım"},
                      StandardButton{"Open", QDialogButtonBox::Open, "Open", u"Aç"},
                      StandardButton{"Discard", QDialogButtonBox::Discard, "Discard", u"Kaydetme"},
                      StandardButton{"Abort", QDialogButtonBox::Abort, "Abort", u"Durdur"},
                      StandardButton{"Retry", QDialogButtonBox::Retry, "Retry", u"Yeniden Dene"},
                      StandardButton{"Ignore", QDialogButtonBox::Ignore, "Ignore", u"Yoksay"},
                      StandardButton{"YesToAll", QDialogButtonBox::YesToAll, "Yes to &All", u"&Tümüne Evet"},
                      StandardButton{"NoToAll", QDialogButtonBox::NoToAll, "N&o to All", u"Tümüne H&ayır"},
                      StandardButton{"SaveAll", QDialogButtonBox::SaveAll, "Save All", u"Tümünü Kaydet"},
                      StandardButton{"RestoreDefaults", QDialogButtonBox::RestoreDefaults, "Restore Defaults",
                                     u"Varsayılanlara Dön"}),
    [](const ::testing::TestParamInfo<StandardButton> &info) { return std::string(info.param.name); });

// Not on the fixture, so the button box exists before any localizer. Switching on renames its
// buttons once LanguageChange is delivered; destroying the localizer at the closing brace and
// delivering the event again brings the English back.
TEST(LanguageSwitch, ButtonsMadeBeforeTheSwitchChangeWithIt)
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    ASSERT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancel"_s);
    {
        TVeyLocalizer localizer;
        localizer.Cevir();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
        EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"İptal"_s);
        EXPECT_EQ(box.button(QDialogButtonBox::Ok)->text(), u"Tamam"_s);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"Cancel"_s);
}

// The details button is found among the box's child buttons by its Turkish text.
TEST_F(SwitchedOn, MessageBoxButtonsAndDetailsAreTurkish)
{
    QMessageBox box(QMessageBox::Question, u"Soru"_s, u"Devam edilsin mi?"_s,
                    QMessageBox::Yes | QMessageBox::No);
    box.setDetailedText(u"Ayrıntı"_s);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), u"&Evet"_s);
    EXPECT_EQ(box.button(QMessageBox::No)->text(), u"&Hayır"_s);
    bool detailsFound = false;
    for (QAbstractButton *button : box.findChildren<QAbstractButton *>())
        detailsFound = detailsFound || button->text() == u"Ayrıntıları Göster..."_s;
    EXPECT_TRUE(detailsFound);
}

// The file dialog as the program shows it: Qt's own widgets, not the desktop's.
TEST_F(SwitchedOn, FileDialogLabelsButtonsAndColumnsAreTurkish)
{
    // DontUseNativeDialog makes the dialog build Qt's own widgets, whose object names the lookups
    // below rely on; save mode gives it a Save button.
    QFileDialog dialog(nullptr, u"Dışa Aktar"_s, QDir::tempPath(), u"Excel (*.xlsx)"_s);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.show();

    auto label = [&dialog](const char *name) {
        auto *found = dialog.findChild<QLabel *>(QString::fromLatin1(name));
        return found ? found->text() : QString();
    };
    EXPECT_EQ(label("lookInLabel"), u"Konum:"_s);
    EXPECT_EQ(label("fileNameLabel"), u"Dosya &adı:"_s);
    EXPECT_EQ(label("fileTypeLabel"), u"Dosya türü:"_s);

    auto *buttons = dialog.findChild<QDialogButtonBox *>(u"buttonBox"_s);
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Save)->text(), u"&Kaydet"_s);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), u"İptal"_s);

    auto *back = dialog.findChild<QToolButton *>(u"backButton"_s);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->toolTip(), u"Geri"_s);
    auto *newFolder = dialog.findChild<QToolButton *>(u"newFolderButton"_s);
    ASSERT_NE(newFolder, nullptr);
    EXPECT_EQ(newFolder->toolTip(), u"Yeni Klasör Oluştur"_s);

    auto *details = dialog.findChild<QAbstractItemView *>(u"treeView"_s);
    ASSERT_NE(details, nullptr);
    QStringList columns;
    // Reads the first four column captions of the detail view's header.
    for (int column = 0; column < 4; ++column)
        columns.append(details->model()->headerData(column, Qt::Horizontal).toString());
    EXPECT_EQ(columns, (QStringList{u"Ad"_s, u"Boyut"_s, u"Tür"_s, u"Değiştirilme Tarihi"_s}));

    // Reads the context menu of the detail view's viewport through contextMenuOf.
    const QStringList itemMenu = contextMenuOf(details->viewport());
    EXPECT_TRUE(itemMenu.contains(u"&Gizli dosyaları göster"_s)) << itemMenu.join(u", ").toStdString();
    EXPECT_TRUE(itemMenu.contains(u"Yeni &Klasör"_s));
    dialog.close();
}

// The calendar's month names come from the Turkish locale the program sets.
TEST_F(SwitchedOn, CalendarShowsTurkishMonths)
{
    // The month of the selected date must show as Ocak on the month button.
    QCalendarWidget calendar;
    calendar.setSelectedDate(QDate(2026, 1, 15));
    calendar.show();
    auto *month = calendar.findChild<QToolButton *>(u"qt_calendar_monthbutton"_s);
    ASSERT_NE(month, nullptr);
    EXPECT_EQ(month->text(), u"Ocak"_s);
    calendar.close();
}

// ---- In the program ------------------------------------------------------------------

TEST(ProgramLocalizer, FirstShowSwitchesTheToolkitToTurkish)
{
    // Runs the program's start-up: the connection is stored first, then start() must switch the
    // program's localizer on with locale 1055, after which newly made widgets show Turkish.
    TestSeams seams;
    TestProgram program;
    program.storeConnection();
    ASSERT_FALSE(program.ana->VeyLocalizer1->active());
    program.start();
    EXPECT_TRUE(program.ana->VeyLocalizer1->active());
    EXPECT_EQ(program.ana->VeyLocalizer1->locale(), 1055);

    QLineEdit edit;
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    EXPECT_EQ(actionTexts(*menu).front(), u"&Geri Al"_s);
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), u"İptal"_s);
}

} // namespace
