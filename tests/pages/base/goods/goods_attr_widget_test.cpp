/*
 * Drives the class and attribute sections of a goods form the way a user would, then checks what
 * reaches the model, the widgets' text, the firm's shared type list and the requests received by
 * the test server. The fixture fills the static firm data and the server's answers first, and the
 * widgets a test places then all work on its one model. Since sheets, dialogs and answers arrive
 * through the event loop, steps wait with polling checks before the next click. The last test
 * needs no window and only checks how page arguments are parsed.
 */
#include "pages/base/goods/goods_attr_widget.h"

#include "forms/bill/common/screen_fixture.h"
#include "pages/base/attribute/attr_info_page.h"
#include "pages/base/goods/goods_class_widget.h"
#include "pages/base/goods/select_attr_sheet_page.h"
#include "support/default_goods_setup.h"
#include "support/test_paths.h"
#include "util/qstring_print.h"
#include "widgets/button/ex_button.h"
#include "widgets/button/select_button.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/text_editor.h"
#include "widgets/list/context_menu.h"
#include "widgets/list/goods_class_panel.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"
#include "widgets/text/super_rich_text.h"

#include <QLabel>

namespace {

AttrTypeData attrType(qint64 id, const char *name, bool multi)
{
    AttrTypeData t;
    t.id = id;
    t.name = QString::fromUtf8(name);
    t.multi = multi;
    return t;
}

// The typeId should match the type under which the value is later stored with setGoodsAttr;
// nothing here checks that it does.
AttrData value(qint64 id, const char *name, qint64 typeId)
{
    AttrData v;
    v.id = id;
    v.name = QString::fromUtf8(name);
    v.typeId = typeId;
    return v;
}

// The class list is flat: nesting comes from par_id, with 0 for the top level. Thus 31 with par_id
// 3 turns up as a level 1 row once class 3 is tapped, and son_count has to agree with the rows by
// hand.
Json classRow(qint64 id, const char *name, qint64 parId, int sons)
{
    return Json{{"id", id}, {"name", name}, {"par_id", parId}, {"son_count", sons}};
}

} // namespace

// The class and attribute sections on a desktop window over one editor model, against the
// stand-in; the firm has the default class 5 "默认" and the attribute types 1 "季节" (single
// choice) and 2 "材质" (several values).
class GoodsAttrSectionsTest : public BillScreenFixture
{
protected:
    // The base runs first because the server it provides is used right after. The model is made
    // last, when the firm's default class and types are already in place; the class test expects
    // an untouched model to show class 5.
    void SetUp() override
    {
        BillScreenFixture::SetUp();
        setDefaultGoodsUnitAndClass();
        Firm::attrTypeList = {attrType(1, "季节", false), attrType(2, "材质", true)};
        server.onJson(
            "GET", "base/goods_class/list",
            ok(Json::array({classRow(5, "默认", 0, 0), classRow(3, "杯具", 0, 1), classRow(31, "保温杯", 3, 0)})));
        // Only type 2 has values. Another type, or a missing type_id, which converts to 0, gets a
        // successful answer with an empty list.
        server.on("GET", "base/std/attr", [](const StandinServer::Request &r) {
            const qint64 type = r.query.queryItemValue(QStringLiteral("type_id")).toLongLong();
            Json rows = Json::array();
            if (type == 2)
                for (const AttrData &v : {value(21, "纯棉", 2), value(22, "涤纶", 2), value(23, "羊毛", 2)})
                    rows.push_back(v.toJson());
            return StandinServer::Reply::json(ok(rows));
        });
        model = std::make_unique<GoodsInfoModel>();
    }

    // The model outlives the base teardown because placed widgets were built on it and may still
    // be in use until then. The Firm members are static, so whatever is not cleared here would
    // leak into later tests in the same process.
    void TearDown() override
    {
        BillScreenFixture::TearDown();
        model.reset();
        Firm::attrTypeList.clear();
        Firm::defaultUnit.reset();
        Firm::defaultGoodsClass.reset();
    }

    // Set Firm::attrTypeList before calling this, as the rows are drawn from it. The fixed width
    // and the event pass give the rows their layout before a test clicks or reads them.
    GoodsAttrWidget *placeAttrs()
    {
        auto *w = place(new GoodsAttrWidget(*model));
        w->setFixedWidth(500);
        QApplication::processEvents();
        return w;
    }

    static QStringList names(GoodsAttrWidget *w)
    {
        QStringList out;
        for (ExButton *b : w->nameButtons())
            out << b->text();
        return out;
    }

    // Gives one entry per row, in row order, with an empty string for a type that has no chosen
    // values. It relies on each value button carrying a SuperRichText.
    static QStringList valueTexts(GoodsAttrWidget *w)
    {
        QStringList out;
        for (ExIconButton *b : w->valueButtons())
            out << qobject_cast<SuperRichText *>(b->textWidget())->text();
        return out;
    }

    // Types `text` over what the input dialog open now shows and confirms; its title and preset.
    std::pair<QString, QString> answerInput(const QString &text)
    {
        // If no dialog appears, the failure is recorded and an empty pair returned, so the
        // caller's comparisons fail instead of the test crashing on a null field.
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        if (!field)
            return {};
        auto *title = visible<QLabel>(QStringLiteral("inputTitle"));
        // Title and preset are read before typing, since the next keys wipe the preset.
        const std::pair<QString, QString> shown{title ? title->text() : QString(), field->text()};
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        typeText(field->field(), text);
        click(visible(QStringLiteral("inputOk")));
        // Waiting for the dialog to go keeps a following call from finding the old field.
        EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
        return shown;
    }

    // Waits until the sheet exists and has finished loading, because its value buttons depend on
    // the server's answer. The result is null when it never opens, so callers assert on it before
    // use.
    SelectAttrSheetPage *shownSheet() const
    {
        SelectAttrSheetPage *sheet = nullptr;
        EXPECT_EVENTUALLY((sheet = visible<SelectAttrSheetPage>(QStringLiteral("selectAttrSheet"))) != nullptr &&
                          !sheet->isLoading());
        QApplication::processEvents();
        return sheet;
    }

    // Finds the button by its attrId property, not its text. An unknown id records a failure but
    // does not stop the test.
    static void tapValue(SelectAttrSheetPage *sheet, qint64 id)
    {
        for (SelectButton *b : sheet->valueButtons())
            if (b->property("attrId").toLongLong() == id) {
                click(b);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no value " << id;
    }

    // A null pointer and an empty list both give an empty result. Where the difference matters, as
    // after clearing all values, the test checks the pointer itself.
    static QList<qint64> idsOf(const QList<AttrData> *values)
    {
        QList<qint64> out;
        if (values)
            for (const AttrData &v : *values)
                out << v.id.get();
        return out;
    }

    std::unique_ptr<GoodsInfoModel> model;
};

TEST_F(GoodsAttrSectionsTest, TheClassRowTakesTheClassTheSheetReturnsAndKeepsItsOwnWhenTheSheetIsLeft)
{
    auto *section = place(new GoodsClassWidget(*model));
    ClickItem *row = section->row();
    EXPECT_EQ(row->params().title, QStringLiteral("分类"));
    EXPECT_EQ(row->params().titleWidth, 80);
    EXPECT_EQ(row->valueText()->text(), QStringLiteral("默认"));

    // The edit style: the hint under the sheet, and a class without children is no final choice.
    click(row->valueArea());
    GoodsClassPanel *panel = nullptr;
    EXPECT_EVENTUALLY((panel = visible<GoodsClassPanel>(QStringLiteral("goodsClassPanel"))) != nullptr &&
                      !panel->isLoading());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(visible(QStringLiteral("classSheetHint")), nullptr);
    // Captures the panel pointer by reference, so after the sheet is opened a second time the same
    // lambda searches the new panel. It returns the row's child as the click target, or null while
    // the row is not shown, which lets it be polled.
    auto rowOf = [&panel](int level, qint64 id) -> QWidget * {
        for (auto *r : panel->findChildren<ContextMenu *>(QStringLiteral("classRow")))
            if (r->isVisible() && r->property("level").toInt() == level && r->property("classId").toLongLong() == id)
                return r->child();
        return nullptr;
    };
    click(rowOf(0, 3));
    EXPECT_EVENTUALLY(rowOf(1, 31) != nullptr);
    click(rowOf(1, 31));
    // A few event passes give an early close or early write the chance to happen. The sheet must
    // still be open and the model still at 5, because only the OK button commits the choice.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_NE(visible(QStringLiteral("classSheet")), nullptr);
    EXPECT_EQ(model->goodsClass().id.get(), 5);
    // The sheet offers adding below the tapped class.
    EXPECT_TRUE(panel->offersAdd(1));
    click(visible(QStringLiteral("classSheetOk")));
    EXPECT_EVENTUALLY_EQ(model->goodsClass().id.get(), 31);
    EXPECT_EQ(model->goodsClass().name, QStringLiteral("保温杯"));
    // The row is fetched again through row() so that the check also holds if the section replaces
    // its row when the class changes.
    EXPECT_EVENTUALLY(section->row()->valueText()->text() == QStringLiteral("保温杯"));

    // Left with "放弃", the sheet changes nothing.
    click(section->row()->valueArea());
    EXPECT_EVENTUALLY((panel = visible<GoodsClassPanel>(QStringLiteral("goodsClassPanel"))) != nullptr &&
                      !panel->isLoading());
    click(rowOf(0, 5));
    click(visible(QStringLiteral("classSheetCancel")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("classSheet")) == nullptr);
    // Polling cannot prove that nothing happens, so events are run for a while first; a late write
    // of class 5 would then show up in the checks below.
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(model->goodsClass().id.get(), 31);
    EXPECT_EQ(section->row()->valueText()->text(), QStringLiteral("保温杯"));
    section->setFixedWidth(500);
    model->setGoodsAttr(2, {value(21, "纯棉", 2), value(23, "羊毛", 2)});
    // Twenty values sharing id 11, because only the length of their joined text matters: 41
    // characters plus 19 commas make 60, too long for one line in a 500 pixel section.
    QList<AttrData> many;
    for (const char *name : {"春季", "夏季", "秋季", "冬季", "初春", "盛夏", "深秋", "隆冬", "早春", "晚夏",
                             "初秋", "寒冬", "春夏", "秋冬", "四季", "全年", "春秋", "夏秋", "冬春", "春夏秋"})
        many << value(11, name, 1);
    model->setGoodsAttr(1, many);
    auto *attrs = place(new GoodsAttrWidget(*model));
    attrs->setFixedWidth(500);
    shot(QStringLiteral("goods_class_and_attr_sections"));
    // The values take at most two lines, both shown whole in the row.
    auto *longest = qobject_cast<SuperRichText *>(attrs->valueButtons().at(0)->textWidget());
    // Greater than the height at 2000 pixels shows that the text wraps at the real width. Equal to
    // the height at 100 pixels, where 60 characters would need far more lines, shows that the
    // height is capped.
    const int twoLines = longest->heightForWidth(longest->width());
    EXPECT_GT(twoLines, longest->heightForWidth(2000));
    EXPECT_GE(longest->height(), twoLines);
    EXPECT_EQ(twoLines, longest->heightForWidth(100));
    shot(QStringLiteral("goods_class_and_attr_sections"));
    root()->grab().save(artefactPath(QStringLiteral("goods_class_and_attr_sections.png")));
}

TEST_F(GoodsAttrSectionsTest, OneRowPerFirmTypeWithItsChosenValuesThenTheAddButton)
{
    struct Case
    {
        const char *name;
        QList<AttrTypeData> types;
        QStringList names;
        QStringList values;
    };
    const QList<Case> cases{
        {"no types", {}, {}, {}},
        {"two types",
         {attrType(1, "季节", false), attrType(2, "材质", true)},
         {QStringLiteral("季节"), QStringLiteral("材质")},
         {QString(), QStringLiteral("纯棉,羊毛")}},
    };
    // The model holds values for type 2 in both cases. With no firm types there must still be no
    // row, since rows follow the firm's types and not the model's entries.
    model->setGoodsAttr(2, {value(21, "纯棉", 2), value(23, "羊毛", 2)});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Firm::attrTypeList = c.types;
        GoodsAttrWidget *section = placeAttrs();
        EXPECT_EQ(names(section), c.names);
        EXPECT_EQ(valueTexts(section), c.values);
        EXPECT_EQ(section->findChildren<QWidget *>(QStringLiteral("attrTypeRow")).size(), c.types.size());
        ASSERT_NE(section->addButton(), nullptr);
        EXPECT_TRUE(section->addButton()->isVisible());
        EXPECT_EQ(section->addButton()->params().tooltip, QStringLiteral("添加新的辅助属性类型"));
        // Deleted at once, so the next case starts without the previous section in the window.
        delete section;
    }

    // The page changed the model itself: refresh draws it.
    Firm::attrTypeList = {attrType(1, "季节", false), attrType(2, "材质", true)};
    GoodsAttrWidget *section = placeAttrs();
    model->setGoodsAttr(1, {value(11, "春季", 1)});
    section->refresh();
    QApplication::processEvents();
    EXPECT_EQ(valueTexts(section), (QStringList{QStringLiteral("春季"), QStringLiteral("纯棉,羊毛")}));
    root()->grab().save(artefactPath(QStringLiteral("goods_attr_sections.png")));
}

TEST_F(GoodsAttrSectionsTest, RenamingATypeSendsANonEmptyNameAndUpdatesTheRowAndTheFirmsTypes)
{
    GoodsAttrWidget *section = placeAttrs();
    // `sent` counts requests since the test began, not per case: the blank name sends none, the
    // refused one brings the total to 1 and the accepted one to 2. `shown` is the name expected
    // afterwards in both the row and the firm's list.
    struct Case
    {
        const char *name;
        QString typed;
        Json answer;
        int sent;
        QString shown;
    };
    const QList<Case> cases{
        {"empty", QStringLiteral("  "), ok(Json{{"id", 2}}), 0, QStringLiteral("材质")},
        {"refused", QStringLiteral("面料"), Json{{"retCode", -1}, {"msg", "类型名称重复"}}, 1, QStringLiteral("材质")},
        {"renamed", QStringLiteral("面料"), ok(Json{{"id", 2}}), 2, QStringLiteral("面料")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.onJson("POST", "base/attr/type", c.answer);
        const QString before = section->nameButtons().at(1)->text();
        click(section->nameButtons().at(1));
        const auto [title, preset] = answerInput(c.typed);
        EXPECT_EQ(title, QStringLiteral("请输入类型名称"));
        EXPECT_EQ(preset, before);
        EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("base/attr/type")).size(), c.sent);
        // The buttons are fetched anew on each poll, and the size is tested before at(1) is read,
        // so a redraw in between does no harm.
        EXPECT_EVENTUALLY(section->nameButtons().size() == 2 && section->nameButtons().at(1)->text() == c.shown);
        EXPECT_EQ(Firm::attrTypeList.at(1).name, c.shown);
    }
    const auto sent = server.requestsTo(QStringLiteral("base/attr/type"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].method, QStringLiteral("POST"));
    // Only the name was edited, yet the request must also carry the type's id and its unchanged
    // multi flag.
    EXPECT_EQ(sent[1].bodyJson(), (Json{{"type_id", 2}, {"type_name", "面料"}, {"multi", true}}));
    EXPECT_EQ(Firm::attrTypeList.size(), 2);
    EXPECT_EQ(names(section), (QStringList{QStringLiteral("季节"), QStringLiteral("面料")}));
}

TEST_F(GoodsAttrSectionsTest, TheValuesChosenInTheSheetBecomeTheModelsAndALeftSheetChangesNothing)
{
    model->setGoodsAttr(2, {value(21, "纯棉", 2)});
    GoodsAttrWidget *section = placeAttrs();

    click(section->valueButtons().at(1));
    SelectAttrSheetPage *sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    auto *dialog = visible(QStringLiteral("scaffoldDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->width(), SelectAttrSheetPage::kDialogWidth);
    ASSERT_EQ(sheet->values().size(), 3);
    // Value 21 comes preselected from the model. Type 2 takes several values, so tapping 23 adds
    // to it and the result is 21 and 23.
    EXPECT_TRUE(sheet->values().at(0).select);
    tapValue(sheet, 23);
    click(sheet->findChild<QWidget *>(QStringLiteral("attrSheetConfirm")));
    EXPECT_EVENTUALLY(idsOf(model->attrMap.find(2)) == (QList<qint64>{21, 23}));
    // The joined names are kept in a map beside the values, and both must change together.
    EXPECT_EQ(*model->attrNameMap.find(2), QStringLiteral("纯棉,羊毛"));
    EXPECT_EVENTUALLY(valueTexts(section) == (QStringList{QString(), QStringLiteral("纯棉,羊毛")}));

    // Left by a tap outside: nothing changes.
    click(section->valueButtons().at(1));
    ASSERT_NE(shownSheet(), nullptr);
    // A point 5 pixels in from the bottom left corner lies outside the sheet. The click goes to
    // whichever widget is really there, with the point converted to that widget's own coordinates.
    const QPoint outside(5, root()->height() - 5);
    QWidget *under = root()->childAt(outside);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(root(), outside));
    EXPECT_EVENTUALLY(visible(QStringLiteral("selectAttrSheet")) == nullptr);
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(idsOf(model->attrMap.find(2)), (QList<qint64>{21, 23}));

    // Every value cleared: an empty list is stored and the row shows no values.
    click(section->valueButtons().at(1));
    sheet = shownSheet();
    ASSERT_NE(sheet, nullptr);
    click(sheet->findChild<QWidget *>(QStringLiteral("attrSheetClear")));
    click(sheet->findChild<QWidget *>(QStringLiteral("attrSheetConfirm")));
    // The entry must exist and be empty; idsOf would not tell this from a missing entry.
    EXPECT_EVENTUALLY(model->attrMap.find(2) && model->attrMap.find(2)->isEmpty());
    EXPECT_EVENTUALLY(valueTexts(section) == (QStringList{QString(), QString()}));
}

TEST_F(GoodsAttrSectionsTest, TheAddButtonOpensTheTypeEditorAndTheSectionShowsTheTypesAsTheyThenStand)
{
    server.onJson("POST", "base/attr/type", ok(Json{{"id", 9}}));
    GoodsAttrWidget *section = placeAttrs();

    // Left without a name: the same rows. The editor asks for the name by itself.
    click(section->addButton());
    AttrInfoPage *page = nullptr;
    EXPECT_EVENTUALLY((page = qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) != nullptr);
    click(visible(QStringLiteral("inputCancel")));
    EXPECT_EVENTUALLY(visible(QStringLiteral("inputField")) == nullptr);
    // The switch is absent until the type has a name, so its absence shows that cancelling left
    // the type unnamed.
    EXPECT_EQ(page->multiSwitch(), nullptr);
    Routes::inst().back();
    EXPECT_EVENTUALLY(qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    EXPECT_EVENTUALLY_EQ(section->nameButtons().size(), 2);

    // Named in the editor: the type is saved there, and the section shows it once the editor closed.
    click(section->addButton());
    EXPECT_EVENTUALLY((page = qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(answerInput(QStringLiteral("产地")).first, QStringLiteral("请输入类型名称"));
    EXPECT_EVENTUALLY(page->multiSwitch() != nullptr);
    EXPECT_FALSE(page->multiSwitch()->fswitch()->value());
    // Alt+S saves and closes the editor. The switch was left off, hence multi false in the
    // request.
    QTest::keyClick(page, Qt::Key_S, Qt::AltModifier);
    EXPECT_EVENTUALLY(qobject_cast<AttrInfoPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
    const auto sent = server.requestsTo(QStringLiteral("base/attr/type"));
    // One request in the whole test also proves that the first, cancelled visit sent nothing. The
    // null type_id marks a new type, whose id 9 then comes from the answer.
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].bodyJson(), (Json{{"type_id", nullptr}, {"type_name", "产地"}, {"multi", false}}));
    EXPECT_EVENTUALLY(names(section) ==
                      (QStringList{QStringLiteral("季节"), QStringLiteral("材质"), QStringLiteral("产地")}));
    EXPECT_EQ(valueTexts(section).last(), QString());
    EXPECT_EQ(Firm::attrTypeList.last().id, 9);
}

TEST(AttrInfoPageArgs, ReadsTheActionAndTheTypeOfANamedOpening)
{
    // `action` and `typeId` are compared only when `ok` is true; in the refused cases they are
    // just fillers.
    struct Case
    {
        const char *name;
        QVariant arguments;
        bool ok;
        InfoAction action;
        std::optional<qint64> typeId;
    };
    // Missing arguments mean adding, but wrong ones are refused and not treated as missing: "COPY"
    // does not fall back to ADD, and a plain 4 is not accepted as a type. A default AttrTypeData
    // has no id, so adding yields nullopt.
    const QList<Case> cases{
        {"nothing", QVariant(), true, InfoAction::ADD, std::nullopt},
        {"add a new type",
         QVariantMap{{QStringLiteral("action"), QStringLiteral("ADD")},
                     {QStringLiteral("type"), QVariant::fromValue(AttrTypeData{})}},
         true, InfoAction::ADD, std::nullopt},
        {"edit a type",
         QVariantMap{{QStringLiteral("action"), QStringLiteral("EDIT")},
                     {QStringLiteral("type"), QVariant::fromValue(attrType(4, "产地", true))}},
         true, InfoAction::EDIT, 4},
        {"unknown action", QVariantMap{{QStringLiteral("action"), QStringLiteral("COPY")}}, false, InfoAction::ADD,
         std::nullopt},
        {"type of another kind", QVariantMap{{QStringLiteral("type"), 4}}, false, InfoAction::ADD, std::nullopt},
        {"no map", QVariant(4), false, InfoAction::ADD, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Result<AttrInfoPage::Args> args = AttrInfoPage::Args::fromVariant(c.arguments);
        // A fatal check, so value() is not reached on a result that unexpectedly failed.
        ASSERT_EQ(args.ok(), c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(args.value().action, c.action);
        EXPECT_EQ(args.value().type.id, c.typeId);
    }
}
