#include "pages/base/owner/owner_list_page.h"

#include "pages/base/owner/owner_info_page.h"
#include "pages/base/owner/owner_screen_fixture.h"
#include "platform/wechat.h"
#include "util/qstring_print.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/list_sheet.h"
#include "widgets/module/module_icon.h"
#include "widgets/screen/page_parts.h"

#include <QLabel>

namespace {

class RecordingWeChat : public WeChat
{
public:
    QCoro::Task<bool> openCustomerServiceChat(QString, QString) override { co_return false; }
    Result<void> shareMiniProgram(const WeChatMiniProgramCard &) override { return {}; }
    Result<void> shareText(const WeChatTextShare &text) override
    {
        texts << text;
        if (available)
            return {};
        return makeError(QStringLiteral("not available"));
    }
    QList<WeChatTextShare> texts;
    bool available = true;
};

} // namespace

// The phone staff list over a desktop window: the firm's main account "老板", the operator "店员",
// the salesman "跑街" without an account and "外勤" whose account is empty.
class OwnerListPageTest : public OwnerScreenFixture
{
protected:
    void SetUp() override
    {
        OwnerScreenFixture::SetUp();
        WeChat::setForTest(&wechat);
        staffRows = {staff(1, "老板", "13800000001", true, true, true), staff(2, "店员", "13800000002", true, false),
                     staff(3, "跑街", std::nullopt, false, true), staff(4, "外勤", "", false, false)};
        serveStaff();
        server.on("DELETE", "base/owner/list", [this](const StandinServer::Request &r) {
            const qint64 id = r.bodyJson().value("id", qint64(0));
            if (id == 2)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "业务员【店员】已有单据，不能删除"}});
            std::erase_if(staffRows, [id](const Json &row) { return row.value("id", qint64(0)) == id; });
            return StandinServer::Reply::json(ok());
        });
    }

    void TearDown() override
    {
        OwnerScreenFixture::TearDown();
        WeChat::setForTest(nullptr);
    }

    OwnerListPage *openList(int rows)
    {
        OwnerListPage *page = open<OwnerListPage>({}, [rows](OwnerListPage *p) {
            return !p->loading && p->listData.size() == rows && p->rowWidgets().size() == rows;
        });
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return page;
    }

    static QStringList rowTexts(OwnerListPage *page, const char *name)
    {
        QStringList out;
        for (QWidget *row : page->rowWidgets())
            if (auto *label = row->findChild<QLabel *>(QString::fromLatin1(name)))
                out << label->text();
        return out;
    }

    // Holds the row down until it reports a long press.
    static void longPress(OwnerListPage *page, int index)
    {
        auto *row = qobject_cast<statepage::RowButton *>(page->rowWidgets().value(index));
        ASSERT_NE(row, nullptr);
        bool fired = false;
        const auto connection = QObject::connect(row, &statepage::RowButton::longPressed, [&fired] { fired = true; });
        // The list redraws its rows as a long press starts, taking this row (and the connection)
        // with it.
        const QPointer<QWidget> alive(row);
        QTest::mousePress(row, Qt::LeftButton, {}, row->rect().center());
        EXPECT_EVENTUALLY(fired || !alive);
        if (alive) {
            QObject::disconnect(connection);
            QTest::mouseRelease(row, Qt::LeftButton, {}, row->rect().center());
        }
        QApplication::processEvents();
    }

    ShowListWidget *sheet() const { return visible<ShowListWidget>(QStringLiteral("listSheetPage")); }

    QStringList sheetTexts() const
    {
        QStringList out;
        if (ShowListWidget *s = sheet())
            for (QWidget *item : s->items())
                if (auto *label = qobject_cast<QLabel *>(item) ? qobject_cast<QLabel *>(item) : item->findChild<QLabel *>())
                    out << label->text();
        return out;
    }

    // Answers the search dialog with text, or dismisses it when none.
    void answerSearch(std::optional<QString> text)
    {
        click(visible(QStringLiteral("ownerListSearch")));
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        ASSERT_NE(field, nullptr);
        if (!text) {
            click(visible(QStringLiteral("inputCancel")));
        } else {
            field->field()->setFocus();
            QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(field->field(), Qt::Key_Backspace);
            typeText(field->field(), *text);
            click(visible(QStringLiteral("inputOk")));
        }
        EXPECT_EVENTUALLY(visible<TextEditor>(QStringLiteral("inputField")) == nullptr);
    }

    RecordingWeChat wechat;
};

// Each row: the name, and "业务员" without an account, else the account after "登录账号：" (an
// empty one too). The title carries the module's help video; the note starts with two spaces.
TEST_F(OwnerListPageTest, RowsTellSalesmenFromOperators)
{
    OwnerListPage *page = openList(4);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(rowTexts(page, "ownerRowName"),
              (QStringList{QStringLiteral("老板"), QStringLiteral("店员"), QStringLiteral("跑街"), QStringLiteral("外勤")}));
    EXPECT_EQ(rowTexts(page, "ownerRowAccount"),
              (QStringList{QStringLiteral("登录账号：13800000001"), QStringLiteral("登录账号：13800000002"),
                           QStringLiteral("业务员"), QStringLiteral("登录账号：")}));
    QLabel *note = nullptr;
    EXPECT_EVENTUALLY((note = visible<QLabel>(QStringLiteral("ownerListNote"))) != nullptr);
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text(),
              QStringLiteral("  用于设定本系统的业务员、操作员及权限等, 右上角新增, 点击进行修改,长按删除"));
    ASSERT_NE(visible<ModuleVideoIcon>(QStringLiteral("ownerListVideo")), nullptr);
    ASSERT_EQ(sent("GET", "base/owner/list").size(), 1);
    EXPECT_EQ(items(sent("GET", "base/owner/list").first()),
              (QStringList{QStringLiteral("page=1"), QStringLiteral("page_size=40")}));
    shot(QStringLiteral("erp-owner-list-page"));
}

// Any answer of the search dialog becomes the search, an empty one clears it; dismissing it
// changes nothing.
TEST_F(OwnerListPageTest, TheSearchDialogSetsOrClearsTheSearch)
{
    OwnerListPage *page = openList(4);
    ASSERT_NE(page, nullptr);
    answerSearch(QStringLiteral("店"));
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 1);
    EXPECT_EQ(items(sent("GET", "base/owner/list").last()),
              (QStringList{QStringLiteral("page=1"), QStringLiteral("page_size=40"), QStringLiteral("q=店")}));

    answerSearch(std::nullopt);
    QTest::qWait(50);
    EXPECT_EQ(sent("GET", "base/owner/list").size(), 2);
    EXPECT_EQ(page->searchText(), QStringLiteral("店"));

    answerSearch(QString());
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 4);
    EXPECT_EQ(sent("GET", "base/owner/list").size(), 3);
    EXPECT_EQ(items(sent("GET", "base/owner/list").last()),
              (QStringList{QStringLiteral("page=1"), QStringLiteral("page_size=40")}));
}

// A long press on the main account opens nothing. On an operator it offers delete and the WeChat
// notice, whose text is the share's title, description and content; a backend without WeChat
// says so in a toast. A salesman without login gets no notice entry, and delete goes at once and
// lists again; a refused delete keeps the row.
TEST_F(OwnerListPageTest, LongPressOffersDeleteAndTheNoticeButNotOnTheMainAccount)
{
    OwnerListPage *page = openList(4);
    ASSERT_NE(page, nullptr);
    longPress(page, 0);
    QTest::qWait(100);
    EXPECT_EQ(sheet(), nullptr);

    longPress(page, 1);
    EXPECT_EVENTUALLY(sheet() != nullptr);
    EXPECT_EQ(sheetTexts(), (QStringList{QStringLiteral("你选择了：店员..."), QStringLiteral("删除此员工"),
                                         QStringLiteral("发微信告知账号开通")}));
    shot(QStringLiteral("erp-owner-list-page-sheet"));
    click(sheet()->items().value(2));
    EXPECT_EVENTUALLY(wechat.texts.size() == 1);
    const QString notice = QStringLiteral("hi，店员，你的账号已经开通，请到APP应用市场下载【栎川进销存】进行安装使用，"
                                          "登录账号为你的手机号13800000002，密码自行设定。谢谢！");
    EXPECT_EQ(wechat.texts.first().title, notice);
    EXPECT_EQ(wechat.texts.first().description, notice);
    EXPECT_EQ(wechat.texts.first().content, notice);
    EXPECT_TRUE(toastTexts().isEmpty());

    wechat.available = false;
    EXPECT_EVENTUALLY(sheet() == nullptr);
    longPress(page, 1);
    EXPECT_EVENTUALLY(sheet() != nullptr);
    click(sheet()->items().value(2));
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("分享微信失败，请确认微信已安装或已打开")));

    EXPECT_EVENTUALLY(sheet() == nullptr);
    longPress(page, 1);
    EXPECT_EVENTUALLY(sheet() != nullptr);
    click(sheet()->items().value(1));
    EXPECT_EVENTUALLY(sent("DELETE", "base/owner/list").size() == 1);
    EXPECT_EVENTUALLY(toastTexts().contains(QStringLiteral("业务员【店员】已有单据，不能删除")));
    QTest::qWait(50);
    EXPECT_EQ(page->listData.size(), 4);
    EXPECT_EQ(sent("GET", "base/owner/list").size(), 1);

    EXPECT_EVENTUALLY(sheet() == nullptr);
    longPress(page, 2);
    EXPECT_EVENTUALLY(sheet() != nullptr);
    EXPECT_EQ(sheetTexts(), (QStringList{QStringLiteral("你选择了：跑街..."), QStringLiteral("删除此员工")}));
    click(sheet()->items().value(1));
    EXPECT_EVENTUALLY(sent("DELETE", "base/owner/list").size() == 2);
    EXPECT_EQ(BillFixture::text(sent("DELETE", "base/owner/list").last().bodyJson()), QStringLiteral(R"({"id":3})"));
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 3);
    EXPECT_EQ(sent("GET", "base/owner/list").size(), 2);
}

// A tap opens the editor on the record and "新增" opens it empty; only a true answer lists again.
TEST_F(OwnerListPageTest, OnlyASavedEditorListsAgain)
{
    OwnerListPage *page = openList(4);
    ASSERT_NE(page, nullptr);
    click(page->rowWidgets().value(2));
    OwnerInfoPage *editor = nullptr;
    EXPECT_EVENTUALLY((editor = qobject_cast<OwnerInfoPage *>(top())) != nullptr);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->args().owner.has_value());
    EXPECT_EQ(editor->args().owner->id, 3);
    Routes::inst().back();
    EXPECT_EVENTUALLY(top() == page);
    QTest::qWait(50);
    EXPECT_EQ(sent("GET", "base/owner/list").size(), 1);

    click(visible(QStringLiteral("ownerListAdd")));
    EXPECT_EVENTUALLY((editor = qobject_cast<OwnerInfoPage *>(top())) != nullptr);
    ASSERT_NE(editor, nullptr);
    EXPECT_FALSE(editor->args().owner.has_value());
    Routes::inst().back(QVariant(true));
    EXPECT_EVENTUALLY(sent("GET", "base/owner/list").size() == 2);
    EXPECT_EVENTUALLY(!page->loading && page->listData.size() == 4);
}
