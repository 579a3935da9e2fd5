#include "forms/base/subject/shop_list_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/list_form_fixture.h"
#include "support/shown_toasts.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/editor/text_editor.h"

#include <QLineEdit>

namespace {

Json shopJson(qint64 id, const char *name, std::optional<bool> sys)
{
    Json j{{"firm_id", 7}, {"id", id}, {"name", name}};
    if (sys)
        j["sys"] = *sys;
    return j;
}

} // namespace

// The institution list in the work area against the stand-in, which keeps the firm's institutions:
// 1 "总店" (the system's own), 2 "东区分店" and 3 "西区分店" (no flag sent). The stand-in saves any
// name but "重名" and refuses nothing it is asked to delete but the id 3.
class ShopListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1200, ShopListForm::kGridKey);
        installDialogSeam(m_window.get());
        addModule(ShopListForm::kModule, QStringLiteral("ShopListForm"), std::nullopt);
        shops = {shopJson(1, "总店", true), shopJson(2, "东区分店", false), shopJson(3, "西区分店", std::nullopt)};
        server.on("GET", "base/shop/list", [this](const StandinServer::Request &) {
            Json out = Json::array();
            for (const Json &s : shops)
                out.push_back(s);
            return StandinServer::Reply::json(ok(out));
        });
        server.on("POST", "base/shop/list", [](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            if (body["name"] == "重名")
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "机构名称已存在"}});
            const qint64 id = body["id"].is_null() ? 9 : body["id"].get<qint64>();
            return StandinServer::Reply::json(ok(Json::array({shopJson(id, body["name"].get<std::string>().c_str(),
                                                                       id == 1 ? std::optional(true) : std::nullopt)})));
        });
        server.on("DELETE", "base/shop/list", [](const StandinServer::Request &r) {
            if (r.bodyJson()["id"] == 3)
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "机构已有单据，不能删除"}});
            return StandinServer::Reply::json(ok());
        });
    }

    ShopListForm *open() { return openTab<ShopListForm>(QStringLiteral("ShopListForm"), 3); }

    QStringList names(ShopListForm *form)
    {
        QStringList out;
        for (size_t i = 0; i < form->gridCtrl().rows().size(); ++i)
            out << cell(form, int(i), "name");
        return out;
    }

    // The input dialog's line, once it is on top.
    QLineEdit *inputLine() const
    {
        QLineEdit *line = nullptr;
        EXPECT_EVENTUALLY(topRoute() && (line = topRoute()->findChild<QLineEdit *>()) != nullptr &&
                          topRoute()->findChild<TextEditor *>(QStringLiteral("inputField")));
        return line;
    }

    void pressInput(const char *button)
    {
        ASSERT_TRUE(topRoute());
        click(topRoute()->findChild<QWidget *>(QString::fromLatin1(button)));
        EXPECT_EVENTUALLY(topRoute() == nullptr);
    }

    qsizetype saves() const { return sent("POST", "base/shop/list").size(); }

    std::vector<Json> shops;
};

// The rows as shown: the system's institution ticked, no tick for false or a missing flag; page 1
// of 50 asked with no sort, the module's title over a tool bar that has no search.
TEST_F(ShopListFormTest, RowsShowTheSystemTick)
{
    ShopListForm *form = open();
    expectCells(form, {{0, "name", "总店"}, {0, "sys", "√"}, {1, "sys", ""}, {2, "sys", ""}, {2, "name", "西区分店"}});
    const auto first = sent("GET", "base/shop/list").value(0);
    EXPECT_EQ(items(first), (QStringList{QStringLiteral("page=1"), QStringLiteral("page_size=50")}));
    EXPECT_EQ(form->searchEditor(), nullptr);
    ASSERT_EQ(form->tabCols().size(), 2u);
    EXPECT_EQ(form->tabCols()[0]->width, 200);
    EXPECT_TRUE(form->tabCols()[1]->skipCalc);
    EXPECT_NE(form->findChild<QWidget *>(QStringLiteral("shopListAdd")), nullptr);
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-shop-list-form.png")));
}

// Adding: the dialog opens empty, takes 20 characters and no 21st, and the saved institution is
// the last row with no tick; an empty name or a refused one adds nothing.
TEST_F(ShopListFormTest, AddingAppendsTheSavedInstitution)
{
    ShopListForm *form = open();

    pressButton(form, QStringLiteral("shopListAdd"));
    QLineEdit *line = inputLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("请输入机构名称"))) << topDialogText().toStdString();
    EXPECT_EQ(line->text(), QString());
    EXPECT_TRUE(line->alignment() & Qt::AlignLeft);
    const QString twenty = QStringLiteral("一二三四五六七八九十一二三四五六七八九十");
    typeAsInputMethod(line, twenty + QStringLiteral("多"));
    EXPECT_EQ(line->text(), twenty);
    pressInput("inputOk");
    EXPECT_EVENTUALLY(form->gridCtrl().rows().size() == 4u);
    EXPECT_EQ(sent("POST", "base/shop/list").last().bodyJson(), (Json{{"id", nullptr}, {"name", twenty.toStdString()}}));
    expectCells(form, {{3, "name", "一二三四五六七八九十一二三四五六七八九十"}, {3, "sys", ""}, {0, "name", "总店"}});

    // Empty: the toast, nothing sent, nothing added.
    const qsizetype before = saves();
    pressButton(form, QStringLiteral("shopListAdd"));
    ASSERT_NE(inputLine(), nullptr);
    pressInput("inputOk");
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("名称不能为空!"))) << shownToasts().join(u',').toStdString();
    EXPECT_EQ(saves(), before);

    // Refused: the server's message, nothing added.
    pressButton(form, QStringLiteral("shopListAdd"));
    line = inputLine();
    ASSERT_NE(line, nullptr);
    typeAsInputMethod(line, QStringLiteral("重名"));
    pressInput("inputOk");
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("机构名称已存在"))) << shownToasts().join(u',').toStdString();
    EXPECT_EQ(saves(), before + 1);
    QTest::qWait(50);
    EXPECT_EQ(form->gridCtrl().rows().size(), 4u);
}

// Renaming: the dialog shows the row's name unselected; cancelling sends nothing, an emptied name
// is refused before sending, and a saved name is written into the same row.
TEST_F(ShopListFormTest, RenamingWritesIntoTheSameRow)
{
    ShopListForm *form = open();

    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("name"));
    QLineEdit *line = inputLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text(), QStringLiteral("东区分店"));
    EXPECT_FALSE(line->hasSelectedText());
    pressInput("inputCancel");
    QTest::qWait(50);
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(cell(form, 1, "name"), QStringLiteral("东区分店"));

    // The modify cell opens the same dialog; emptied, it is refused.
    clickCell(form, 1, FormGridController::modifyField);
    line = inputLine();
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    pressInput("inputOk");
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("名称不能为空!"))) << shownToasts().join(u',').toStdString();
    EXPECT_EQ(saves(), 0);
    EXPECT_EQ(cell(form, 1, "name"), QStringLiteral("东区分店"));

    clickCell(form, 1, FormGridController::modifyField);
    line = inputLine();
    ASSERT_NE(line, nullptr);
    line->end(false);
    typeAsInputMethod(line, QStringLiteral("二"));
    pressInput("inputOk");
    EXPECT_EVENTUALLY(cell(form, 1, "name") == QStringLiteral("东区分店二"));
    EXPECT_EQ(sent("POST", "base/shop/list").last().bodyJson(), (Json{{"id", 2}, {"name", "东区分店二"}}));
    EXPECT_EQ(names(form),
              (QStringList{QStringLiteral("总店"), QStringLiteral("东区分店二"), QStringLiteral("西区分店")}));
}

// Deleting asks with the row's name, the system's institution too; a refused delete leaves the
// row, an answered one removes it and renumbers the rest.
TEST_F(ShopListFormTest, DeletingAsksWithTheNameAndTheServerDecides)
{
    ShopListForm *form = open();

    clickCell(form, 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【总店】"))) << topDialogText().toStdString();
    cancelTop();
    QTest::qWait(50);
    EXPECT_TRUE(sent("DELETE", "base/shop/list").isEmpty());

    clickCell(form, 2, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("机构已有单据，不能删除")))
        << shownToasts().join(u',').toStdString();
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);

    clickCell(form, 0, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(names(form) == (QStringList{QStringLiteral("东区分店"), QStringLiteral("西区分店")}));
    EXPECT_EQ(sent("DELETE", "base/shop/list").last().bodyJson(), (Json{{"id", 1}}));
    EXPECT_EQ(formgrid::shownText(form->gridCtrl(), form->gridCtrl().rows()[1], FormGridController::rowNumberField),
              QStringLiteral("2"));
    EXPECT_EQ(sent("GET", "base/shop/list").size(), 1) << "no reload";
}
