#include "forms/base/attr/attr_list_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/list_form_fixture.h"
#include "pages/base/attribute/attr_info_page.h"
#include "support/shown_toasts.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/editor/text_editor.h"

namespace {

Json typeJson(qint64 id, const char *name, bool multi, const char *values)
{
    return Json{{"id", id}, {"name", name}, {"multi", multi}, {"attr_names", values}, {"class_id", 0}, {"valid", true}};
}

} // namespace

// The attribute list in the work area against the stand-in, which keeps the firm's types: 1 "季节"
// (single choice), 2 "材质" (several values) and 3 "产地", which goods use, so that it goes only
// when forced.
class AttrListFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1400, AttrListForm::kGridKey);
        installDialogSeam(m_window.get());
        addModule(AttrListForm::kModule, QStringLiteral("AttrListForm"), std::nullopt);
        types = {typeJson(1, "季节", false, "春季,夏季"), typeJson(2, "材质", true, "纯棉,涤纶"),
                 typeJson(3, "产地", false, "义乌")};
        server.on("GET", "base/attr/type", [this](const StandinServer::Request &) {
            Json out = Json::array();
            for (const Json &t : types)
                out.push_back(t);
            return StandinServer::Reply::json(ok(out));
        });
        server.on("DELETE", "base/attr/type", [this](const StandinServer::Request &r) {
            const Json body = r.bodyJson();
            const qint64 id = body["id"].get<qint64>();
            if (id == 3 && !body.contains("force"))
                return StandinServer::Reply::json(Json{{"retCode", -1}, {"msg", "有货品使用了此类属性"}});
            if (id == 2)
                return StandinServer::Reply::json(Json{{"retCode", -5}, {"msg", "不能删除"}});
            std::erase_if(types, [id](const Json &t) { return t["id"].get<qint64>() == id; });
            return StandinServer::Reply::json(ok());
        });
        server.onJson("GET", "base/attr/list", ok(Json::array()));
        server.onJson("POST", "base/attr/type", ok(Json{{"id", 9}}));
        Firm::attrTypeList.clear();
        for (const Json &t : types)
            Firm::attrTypeList << AttrTypeData::fromJson(t).value();
    }

    void TearDown() override
    {
        ListFormFixture::TearDown();
        Firm::attrTypeList.clear();
    }

    AttrListForm *open(size_t rows) { return openTab<AttrListForm>(QStringLiteral("AttrListForm"), rows); }

    QStringList names(AttrListForm *form)
    {
        QStringList out;
        for (size_t i = 0; i < form->gridCtrl().rows().size(); ++i)
            out << cell(form, int(i), "name");
        return out;
    }

    qsizetype loads() const { return sent("GET", "base/attr/type").size(); }

    // The input dialog on top, if one is.
    TextEditor *inputField() const
    {
        return topRoute() ? topRoute()->findChild<TextEditor *>(QStringLiteral("inputField")) : nullptr;
    }

    static AttrInfoPage *editor()
    {
        return qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top());
    }

    std::vector<Json> types;
};

// The columns as the list shows them: the choice mode in words, the values as the server joins
// them; the page asked is 1 of 50, with no sort. A failed load is told.
TEST_F(AttrListFormTest, RowsShowTheChoiceModeAndTheValues)
{
    AttrListForm *form = open(3);
    expectCells(form, {{0, "multi", "单选"},
                       {1, "multi", "多选"},
                       {2, "multi", "单选"},
                       {1, "attr_names", "纯棉,涤纶"},
                       {0, "name", "季节"}});
    const auto first = sent("GET", "base/attr/type").value(0);
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));
    EXPECT_EQ(first.query.queryItemValue(QStringLiteral("page_size")), QStringLiteral("50"));
    ASSERT_NE(form->findChild<QWidget *>(QStringLiteral("attrListExcel")), nullptr);
    ASSERT_NE(form->findChild<QWidget *>(QStringLiteral("attrListPrint")), nullptr);
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-attr-list-form.png")));

    // A failed load adds no rows and tells the server's message.
    server.onJson("GET", "base/attr/type", Json{{"retCode", -1}, {"msg", "服务暂不可用"}});
    form->gridCtrl().buildGridData(true); // not awaited
    waitRows(form, 0);
    EXPECT_EVENTUALLY(shownToasts().contains(QStringLiteral("服务暂不可用"))) << shownToasts().join(u',').toStdString();
}

// Deleting: an unused type after one question; a type goods use after a second one, which
// refused leaves the grid without a reload and confirmed forces the delete; any other refusal
// reloads and shows the type still there.
TEST_F(AttrListFormTest, DeletingAsksOnceOrTwiceWhenGoodsUseTheType)
{
    AttrListForm *form = open(3);

    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("确认删除【季节】及其所有的明细")))
        << topDialogText().toStdString();
    qsizetype before = loads();
    confirmTop();
    EXPECT_EVENTUALLY(names(form) == (QStringList{QStringLiteral("材质"), QStringLiteral("产地")}));
    EXPECT_EQ(loads(), before + 1);
    EXPECT_EQ(sent("DELETE", "base/attr/type").last().bodyJson(), (Json{{"id", 1}}));
    EXPECT_EQ(Firm::attrTypeList.size(), 2);
    EXPECT_EQ(topRoute(), nullptr) << "one question only";

    // Used by goods: the second question refused sends nothing more and reloads nothing.
    formgrid::clickCell(form->grid(), m_window.get(), 1, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(topDialogText().contains(
        QStringLiteral("有货品使用了此类属性，确认删除此类属性及所有货品涉及的属性?")))
        << topDialogText().toStdString();
    before = loads();
    cancelTop();
    QTest::qWait(50);
    EXPECT_EQ(loads(), before);
    EXPECT_EQ(sent("DELETE", "base/attr/type").size(), 2);
    EXPECT_EQ(names(form), (QStringList{QStringLiteral("材质"), QStringLiteral("产地")}));

    // Confirmed: forced.
    formgrid::clickCell(form->grid(), m_window.get(), 1, FormGridController::delField);
    confirmTop();
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("有货品使用了此类属性")));
    confirmTop();
    EXPECT_EVENTUALLY(names(form) == QStringList{QStringLiteral("材质")});
    EXPECT_EQ(sent("DELETE", "base/attr/type").last().bodyJson(), (Json{{"id", 3}, {"force", true}}));

    // Another refusal: no message, a reload showing the type.
    formgrid::clickCell(form->grid(), m_window.get(), 0, FormGridController::delField);
    before = loads();
    confirmTop();
    EXPECT_EVENTUALLY(loads() == before + 1);
    waitRows(form, 1);
    EXPECT_EQ(topRoute(), nullptr);
    EXPECT_TRUE(shownToasts().isEmpty()) << shownToasts().join(u',').toStdString();
}

// Adding opens a new type's editor 600 wide and reloads only after "保存"; an existing type's
// editor reloads the list whichever way it was left, showing what it saved.
TEST_F(AttrListFormTest, TheEditorReloadsAfterSaveOrAfterAnExistingType)
{
    AttrListForm *form = open(3);
    const auto pressAdd = [&] {
        QWidget *add = form->findChild<QWidget *>(QStringLiteral("attrListAdd"));
        ASSERT_NE(add, nullptr);
        clickInWindow(m_window.get(), m_window->mapFromGlobal(add->mapToGlobal(QPoint(10, 10))));
    };

    // A new type left by back: saved in the editor, but the list does not reload.
    pressAdd();
    AttrInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = editor()) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->type().id.has_value());
    EXPECT_FALSE(page->type().multi);
    EXPECT_EVENTUALLY(inputField() != nullptr);
    EXPECT_LE(page->width(), AttrListForm::kAddWidth);
    EXPECT_GE(page->width(), AttrListForm::kAddWidth - 20);
    TextEditor *field = inputField();
    ASSERT_NE(field, nullptr);
    QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, QStringLiteral("品牌"), Qt::NoModifier);
    QTest::keyClick(field->field(), Qt::Key_Return);
    EXPECT_EVENTUALLY(page->type().id == 9);
    types.push_back(typeJson(9, "品牌", false, ""));
    qsizetype before = loads();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(editor() == nullptr);
    QTest::qWait(50);
    EXPECT_EQ(loads(), before);
    EXPECT_EQ(form->gridCtrl().rows().size(), 3u);

    // A new type closed with "保存": reloaded from page 1.
    pressAdd();
    EXPECT_EVENTUALLY((page = editor()) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(inputField() != nullptr);
    click(topRoute()->findChild<QWidget *>(QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(inputField() == nullptr);
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(editor() == nullptr);
    waitRows(form, 4);
    EXPECT_EQ(sent("GET", "base/attr/type").last().query.queryItemValue(QStringLiteral("page")), QStringLiteral("1"));

    // An existing type opened by its row, changed in the editor and left by back: reloaded.
    formgrid::doubleClickCell(form->grid(), m_window.get(), 1, QStringLiteral("name"));
    EXPECT_EVENTUALLY((page = editor()) != nullptr && !page->loading() && page->multiSwitch());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->type().id, 2);
    EXPECT_EQ(page->type().name, QStringLiteral("材质"));
    EXPECT_TRUE(page->type().multi);
    EXPECT_EQ(inputField(), nullptr) << "an existing type is not asked for its name";
    types[1]["multi"] = false;
    before = loads();
    QTest::keyClick(page, Qt::Key_Escape);
    EXPECT_EVENTUALLY(editor() == nullptr);
    EXPECT_EVENTUALLY(loads() == before + 1);
    waitRows(form, 4);
    EXPECT_EVENTUALLY(cell(form, 1, "multi") == QStringLiteral("单选"));
}
