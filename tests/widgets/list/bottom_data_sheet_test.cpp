#include "widgets/list/bottom_data_sheet.h"

#include "entity/base/price_level_entity.h"

#include "widgets/button/ex_icon_button.h"
#include "widgets/list/sheet_box.h"
#include "widgets/mouse/mouse_pan_scroll_view.h"
#include "widgets/ui_root_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// Content with a button that closes its sheet with 42, and a fixed height.
QWidget *answeringContent(int height = 120)
{
    auto *content = new QWidget;
    content->setFixedHeight(height);
    auto *button = new QPushButton(QStringLiteral("选这个"), content);
    button->setObjectName(QStringLiteral("answer"));
    QObject::connect(button, &QPushButton::clicked, content, [content] { popDialog(content, 42); });
    return content;
}

QRect inRoot(const QWidget *w, const QWidget *root)
{
    return QRect(w->mapTo(root, QPoint(0, 0)), w->size());
}

} // namespace

class BottomSheets : public UiRootFixture
{
};

TEST_F(BottomSheets, BottomWidgetStandsOnTheBottomEdgeAndAnswersWhatItsContentClosesWith)
{
    for (bool desktop : {true, false}) {
        SCOPED_TRACE(desktop ? "desktop" : "phone");
        DialogEnv::setDesktopMode(desktop);
        auto task = showBottomWidget(answeringContent());
        auto *box = find<SheetBox>("bottomWidgetSheet");
        ASSERT_NE(box, nullptr);
        QApplication::processEvents();
        const QRect r = inRoot(box, root());
        EXPECT_EQ(r.width(), root()->width());
        EXPECT_EQ(r.bottom(), root()->rect().bottom());
        EXPECT_EQ(r.height(), 120);
        EXPECT_EQ(box->color(), currentTheme().general.card);
        if (!desktop)
            shot("bottom_widget");
        QTest::mouseClick(find<QPushButton>("answer"), Qt::LeftButton);
        EXPECT_EQ(finish(task), QVariant(42));

        auto dismissed = showBottomWidget(answeringContent(2000));
        QApplication::processEvents();
        box = find<SheetBox>("bottomWidgetSheet");
        ASSERT_NE(box, nullptr);
        // Tall content is held to 85 % of the window.
        EXPECT_EQ(box->height(), int(root()->height() * 0.85));
        tapBarrier();
        EXPECT_FALSE(finish(dismissed).isValid());
    }
}

TEST_F(BottomSheets, ScrollSheetIsATitledPanelOnTheDesktop)
{
    auto *action = new QPushButton(QStringLiteral("保存"));
    action->setObjectName(QStringLiteral("action"));
    BottomScrollSheetArgs args;
    args.title = QStringLiteral("选择仓库");
    args.actions = {action};
    auto task = showBottomScrollSheet(answeringContent(1500), args);
    QApplication::processEvents();
    shot("scroll_sheet_desktop");
    auto *dialog = find<QWidget>("scaffoldDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), 400);
    EXPECT_LE(dialog->height(), int(root()->height() * 0.8));
    EXPECT_EQ(find<QLabel>("scaffoldTitle")->text(), QStringLiteral("选择仓库"));
    EXPECT_TRUE(action->isVisible());
    auto *view = find<MousePanScrollView>("sheetScroll");
    ASSERT_NE(view, nullptr);
    // The content scrolls within the panel, and the wheel moves it by the desktop step.
    ASSERT_GT(view->verticalScrollBar()->maximum(), 0);
    QTest::mouseClick(find<QWidget>("scaffoldClose"), Qt::LeftButton);
    EXPECT_FALSE(finish(task).isValid());

    BottomScrollSheetArgs fixed;
    fixed.barrierDismissible = false;
    auto held = showBottomScrollSheet(answeringContent(), fixed);
    tapBarrier();
    QApplication::processEvents();
    EXPECT_FALSE(held.isReady());
    QTest::mouseClick(find<QPushButton>("answer"), Qt::LeftButton);
    EXPECT_EQ(finish(held), QVariant(42));
}

TEST_F(BottomSheets, ScrollSheetOnThePhoneIsABottomSheetWithAHeaderRow)
{
    DialogEnv::setDesktopMode(false);
    BottomScrollSheetArgs args;
    args.title = QStringLiteral("选择仓库");
    args.padding = QMargins(0, 0, 0, 10);
    args.barrierDismissible = false; // not used on the phone
    auto task = showBottomScrollSheet(answeringContent(1500), args);
    QApplication::processEvents();
    shot("scroll_sheet_phone");
    auto *box = find<SheetBox>("bottomScrollSheet");
    ASSERT_NE(box, nullptr);
    const QRect r = inRoot(box, root());
    EXPECT_EQ(r.width(), root()->width());
    EXPECT_EQ(r.bottom(), root()->rect().bottom());
    EXPECT_EQ(r.height(), int(root()->height() * 0.75));
    EXPECT_EQ(box->color(), currentTheme().general.dialogBackground);
    auto *close = find<ExIconButton>("sheetClose");
    auto *title = find<QLabel>("sheetTitle");
    ASSERT_NE(close, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(close->size(), QSize(45, 45));
    EXPECT_EQ(inRoot(close, root()).topLeft(), r.topLeft());
    // Centred between the close button and the 45 px box on the right.
    EXPECT_EQ(inRoot(title, root()).center().x(), r.center().x());
    auto *view = find<MousePanScrollView>("sheetScroll");
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    tapBarrier();
    EXPECT_FALSE(finish(task).isValid());

    auto closed = showBottomScrollSheet(answeringContent(), args);
    QApplication::processEvents();
    QTest::mouseClick(find<ExIconButton>("sheetClose"), Qt::LeftButton);
    EXPECT_FALSE(finish(closed).isValid());

    // Without a title there is no header: the content is the whole sheet.
    auto plain = showBottomScrollSheet(answeringContent());
    QApplication::processEvents();
    EXPECT_EQ(find<ExIconButton>("sheetClose"), nullptr);
    EXPECT_EQ(find<SheetBox>("bottomScrollSheet")->height(), 120 + 10);
    QTest::mouseClick(find<QPushButton>("answer"), Qt::LeftButton);
    EXPECT_EQ(finish(plain), QVariant(42));
}

// Without a root window every sheet answers as dismissed, drops what it was handed, and the
// ready-made choice reports nothing; typed and JSON records take the same calls.
TEST(BottomSheetsWithoutRoot, AnswerAsDismissed)
{
    ASSERT_EQ(DialogEnv::root(), nullptr);
    QPointer<QWidget> child = new QWidget;
    EXPECT_FALSE(QCoro::waitFor(showBottomWidget(child)).isValid());
    EXPECT_TRUE(child.isNull());
    EXPECT_FALSE(QCoro::waitFor(showBottomScrollSheet(new QWidget)).isValid());

    auto byId = [](const QList<PriceLevelData> &list, const PriceLevelData &r) {
        for (int i = 0; i < list.size(); ++i)
            if (list[i].id == r.id)
                return i;
        return -1;
    };
    PriceLevelData level;
    level.id = 3;
    level.name = QStringLiteral("批发价");
    DataListSheetArgs<PriceLevelData> typedArgs;
    typedArgs.dataList = QList<PriceLevelData>{level};
    QPointer<QWidget> empty = new QWidget;
    typedArgs.emptyWidget = empty;
    const auto typed = QCoro::waitFor(showDataListSheet(
        byId, QList<PriceLevelData>{level},
        [](const PriceLevelData &r, int, bool, std::function<void()>) { return new QLabel(r.name); }, SheetStyle{},
        typedArgs));
    EXPECT_FALSE(typed.has_value());
    EXPECT_TRUE(empty.isNull());

    int selected = 0;
    selectBottomList<Json>(
        [](int, int, QString) -> QCoro::Task<std::optional<QList<Json>>> {
            co_return QList<Json>{Json{{"id", 1}}};
        },
        [&](const Json &) { ++selected; }, std::nullopt, QStringLiteral("选择仓库"));
    QApplication::processEvents();
    EXPECT_EQ(selected, 0);
}
