// The flow layout: items wrap to a new row at the width, rows are as tall as their tallest
// item with the others centred on it, the height for a width is the height it lays out,
// and hidden items take no room.
#include "controls/widgets/FlowLayout.h"
#include "support/ModalHelper.h"

#include <QPoint>
#include <QWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <ostream>

namespace {

// A widget that asks for exactly one size.
class Box : public QWidget
{
public:
    Box(const QSize &size, QWidget *parent) : QWidget(parent), m_size(size) {}
    QSize sizeHint() const override { return m_size; }

private:
    QSize m_size;
};

// Four boxes a, b, c, d: 100x20, 60x20, 80x30, 100x20, with 10 px between items and 5 px
// between rows. On one row they take 370 x 30.
constexpr int Horizontal = 10;
constexpr int Vertical = 5;
const std::array<QSize, 4> Sizes{QSize(100, 20), QSize(60, 20), QSize(80, 30), QSize(100, 20)};

struct FlowCase
{
    const char *name;
    int width;
    int hidden;                    // index of a hidden box, or -1
    std::array<QPoint, 4> places;  // top-left of each box (a hidden one is not checked)
    int height;
};

void PrintTo(const FlowCase &c, std::ostream *os)
{
    *os << c.name;
}

class FlowLayoutTest : public ::testing::TestWithParam<FlowCase>
{
protected:
    void SetUp() override
    {
        host = std::make_unique<QWidget>();
        layout = new FlowLayout(host.get(), Horizontal, Vertical);
        layout->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 4; ++i) {
            box[i] = new Box(Sizes[i], host.get());
            layout->addWidget(box[i]);
        }
    }
    void TearDown() override
    {
        host.reset();
        EXPECT_TRUE(ModalHelper::openTopLevels().isEmpty());
    }

    std::unique_ptr<QWidget> host;
    FlowLayout *layout = nullptr;
    std::array<Box *, 4> box{};
};

TEST_P(FlowLayoutTest, ItemsWrapAtTheWidthAndTheHeightIsWhatTheyTake)
{
    const FlowCase &c = GetParam();
    if (c.hidden >= 0)
        box[c.hidden]->hide();
    const int height = layout->heightForWidth(c.width);
    EXPECT_EQ(height, c.height);
    layout->setGeometry(QRect(0, 0, c.width, height));
    for (int i = 0; i < 4; ++i) {
        if (i == c.hidden)
            continue;
        EXPECT_EQ(box[i]->geometry(), QRect(c.places[i], Sizes[i])) << "box " << char('a' + i);
        EXPECT_LE(box[i]->geometry().bottom(), height - 1) << "box " << char('a' + i);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Widths, FlowLayoutTest,
    ::testing::Values(
        // Wide enough for all: one row 30 high, the lower boxes centred on it.
        FlowCase{"AllOnOneRow", 400, -1, {QPoint(0, 5), QPoint(110, 5), QPoint(180, 0), QPoint(270, 5)}, 30},
        // a, b and c fill 260 exactly; d starts the second row.
        FlowCase{"ExactFitKeepsTheRow", 260, -1, {QPoint(0, 5), QPoint(110, 5), QPoint(180, 0), QPoint(0, 35)}, 55},
        // One pixel less: c no longer fits and takes d with it to the second row.
        FlowCase{"OnePixelLessWraps", 259, -1, {QPoint(0, 0), QPoint(110, 0), QPoint(0, 25), QPoint(90, 30)}, 55},
        // Narrower than any box: one box a row, none cut.
        FlowCase{"NarrowerThanAnItem", 50, -1, {QPoint(0, 0), QPoint(0, 25), QPoint(0, 50), QPoint(0, 85)}, 105},
        // b hidden: c moves up beside a, as if b were not there.
        FlowCase{"HiddenItemTakesNoRoom", 260, 1, {QPoint(0, 5), QPoint(), QPoint(110, 0), QPoint(0, 35)}, 55},
        // d hidden at a width that wrapped it: the second row is gone.
        FlowCase{"HiddenLastItemLeavesNoRow", 260, 3, {QPoint(0, 5), QPoint(110, 5), QPoint(180, 0), QPoint()}, 30}),
    [](const ::testing::TestParamInfo<FlowCase> &info) { return std::string(info.param.name); });

TEST_F(FlowLayoutTest, SizesAskForOneRowAndAllowOneItemARow)
{
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->sizeHint(), QSize(370, 30));
    // The widest box sets the least width; at that width every box has its own row.
    EXPECT_EQ(layout->minimumSize(), QSize(100, 105));
    layout->setContentsMargins(3, 4, 5, 6);
    EXPECT_EQ(layout->sizeHint(), QSize(378, 40));
    EXPECT_EQ(layout->heightForWidth(408), 40);
    box[2]->hide();
    box[3]->hide();
    EXPECT_EQ(layout->sizeHint(), QSize(178, 30));
}

TEST_F(FlowLayoutTest, AWidgetShownInANarrowWindowWrapsItsItems)
{
    // Through the widget's own layout pass rather than a direct geometry.
    host->resize(200, layout->heightForWidth(200));
    host->show();
    layout->activate();
    EXPECT_EQ(box[0]->y(), box[1]->y());
    EXPECT_GT(box[2]->y(), box[0]->y());
    EXPECT_EQ(box[2]->y(), box[3]->y() - 5);
    for (Box *b : box)
        EXPECT_LE(b->geometry().right(), 199);
}

} // namespace
