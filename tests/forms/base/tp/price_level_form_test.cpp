#include "forms/base/tp/price_level_form.h"

#include "forms/form_grid_clicks.h"
#include "forms/list_form_fixture.h"
#include "util/prefs.h"
#include "util/qstring_print.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/dialog/named_dialogs.h"
#include "widgets/editor/text_editor.h"
#include "widgets/switch/f_switch.h"

namespace {

// An empty sys leaves the key out altogether. That is a third state beside true and false: the
// column shows it like false, while deletion treats it as built in.
Json levelJson(qint64 id, const char *name, const char *type, std::optional<bool> sys, bool track = false)
{
    Json j{{"firm_id", 1}, {"id", id}, {"name", name}, {"type", type}, {"track", track}};
    if (sys)
        j["sys"] = *sys;
    return j;
}

} // namespace

class PriceLevelFormTest : public ListFormFixture
{
protected:
    void SetUp() override
    {
        ListFormFixture::SetUp();
        placeList(1400, PriceLevelForm::kGridKey);
        // The real dialogs, the named ones too, over the window.
        installDialogSeam(m_window.get());
        installNamedDialogs();
        addModule(302, QStringLiteral("PriceLevelForm"), std::nullopt);
        // Covers the three states of sys: true for level 1, missing for level 3 and false for
        // levels 2 and 4.
        levels = {levelJson(1, "零售价", "R", true, true), levelJson(2, "批发价", "S", false),
                  levelJson(3, "进货价", "P", std::nullopt), levelJson(4, "会员价", "S", false)};
        // The handler captures this and reads levels at each request, so a test can change them
        // after the form has opened.
        server.on("GET", "base/price/level", [this](const StandinServer::Request &) {
            Json out = Json::array();
            for (const Json &l : levels)
                out.push_back(l);
            return StandinServer::Reply::json(ok(out));
        });
        // Has to come before setDefaultLevel, or TearDown would restore the changed config.
        m_savedConfig = Firm::config;
        setDefaultLevel(2);
    }

    // Copies the current config and changes one field, so the other settings stay as they are. The
    // tests call it before opening the form, whose load then finds the matching
    // Firm::defaultPriceLevel.
    static void setDefaultLevel(qint64 id)
    {
        FirmDataConfig config = Firm::cfg();
        config.defaultPriceLevelId = id;
        Firm::config = config;
    }

    void TearDown() override
    {
        // Firm's members are static and outlive the fixture; left alone, they would carry these
        // levels and this default into the next test.
        ListFormFixture::TearDown();
        Firm::priceLevelList.clear();
        Firm::defaultPriceLevel.reset();
        Firm::config = m_savedConfig;
    }

    PriceLevelForm *open(size_t rows) { return openTab<PriceLevelForm>(QStringLiteral("PriceLevelForm"), rows); }

    QList<StandinServer::Request> sentTo(const char *method) const
    {
        return sent(method, QStringLiteral("base/price/level"));
    }

    std::vector<Json> levels;
    decltype(Firm::config) m_savedConfig;
};

// The rows are the firm's list as loaded: the type words, the flags as "√", and the firm-wide list
// and default level refreshed. Fifty and more levels are each shown once: later pages are empty.
TEST_F(PriceLevelFormTest, RowsAreTheFirmsLevelsEachOnce)
{
    PriceLevelForm *form = open(4);
    // Level 3 has no sys key and shows an empty cell, the same as an explicit false.
    expectCells(form, {{0, "type", "零售价"},
                       {1, "type", "批发价"},
                       {2, "type", "进货价"},
                       {0, "track", "√"},
                       {1, "track", ""},
                       {0, "sys", "√"},
                       {1, "sys", ""},
                       {2, "sys", ""},
                       {3, "name", "会员价"}});
    EXPECT_EQ(Firm::priceLevelList.size(), 4);
    ASSERT_TRUE(Firm::defaultPriceLevel);
    EXPECT_EQ(Firm::defaultPriceLevel->id.get(), 2);
    shot(m_window.get(), QStringLiteral("erp-price-level-form"));
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-price-level-form.png")));

    levels.clear();
    // The temporary UTF-8 buffer lives until the statement ends, and levelJson has copied the name
    // into the Json by then.
    for (int i = 1; i <= 120; ++i)
        levels.push_back(levelJson(i, QStringLiteral("价%1").arg(i).toUtf8().constData(), "S", false));
    form->gridCtrl().buildGridData(true);
    waitRows(form, 120);
    // Scrolling to the end asks the next page, which adds nothing.
    (void)QCoro::waitFor(form->gridCtrl().buildGridData(false));
    waitRows(form, 120);
    // The names 价1 to 价120 all differ, so a set of 120 proves that no row appears twice. The
    // server answers each request with all 120, so appending a second answer would give 240 rows.
    QSet<QString> names;
    for (int i = 0; i < 120; ++i)
        names.insert(cell(form, i, "name"));
    EXPECT_EQ(names.size(), 120);
}

// The delete rules in order: the default level (even a built-in one) tells so first; a level whose
// "sys" is true or missing is built in; only "sys" false asks, with cancel as the default button,
// so Enter keeps the level; confirming deletes it and lists again.
TEST_F(PriceLevelFormTest, DeleteRulesComeInOrder)
{
    levels[0]["sys"] = true;
    setDefaultLevel(1);
    PriceLevelForm *form = open(4);
    struct Row
    {
        int row;
        const char *shown;
    };
    const Row rows[] = {
        {0, "系统设置模块中，指定了【零售价】为默认报价类型，不能删除，你可以先调整系统设置中的默认报价类型，再删除"},
        {2, "【进货价】为系统内定报价类型，不能删除，可以修改名称"},
    };
    // Each refusal is a message that confirmTop() closes, which clears the way for the next click
    // on a row.
    for (const Row &r : rows) {
        SCOPED_TRACE(r.shown);
        formgrid::clickCell(form->grid(), m_window.get(), r.row, FormGridController::delField);
        EXPECT_EVENTUALLY(topDialogText().contains(QString::fromUtf8(r.shown)));
        confirmTop();
    }
    EXPECT_TRUE(sentTo("DELETE").isEmpty());

    server.onJson("DELETE", "base/price/level", ok(Json()));
    formgrid::clickCell(form->grid(), m_window.get(), 3, FormGridController::delField);
    EXPECT_EVENTUALLY(topDialogText().contains(
        QStringLiteral("删除报价类型后，将删除其他所有商品输入的【会员价】，并不可恢复，确认继续吗？")));
    DialogRoute *route = topRoute();
    ASSERT_NE(route, nullptr);
    // Enter goes to the focused widget, as it would for a user, or to the dialog itself if nothing
    // has the focus.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : route, Qt::Key_Return);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    // Polling cannot show that something did not happen, so a short wait lets a stray request
    // reach the log first.
    QTest::qWait(50);
    EXPECT_TRUE(sentTo("DELETE").isEmpty());

    formgrid::clickCell(form->grid(), m_window.get(), 3, FormGridController::delField);
    confirmTop();
    // The DELETE answer is fixed and does not touch levels, so the level is dropped here for the
    // following list request to return three.
    levels.pop_back();
    EXPECT_EVENTUALLY(sentTo("DELETE").size() == 1);
    EXPECT_EQ(BillFixture::text(sentTo("DELETE").first().bodyJson()), QStringLiteral(R"({"id":4})"));
    waitRows(form, 3);
    EXPECT_EQ(Firm::priceLevelList.size(), 3);
}

// Adding asks the name in the level dialog and sends type "S" whatever the name, appending the
// saved level; changing keeps the level's id and type and writes the answer into its row. An empty
// name sends nothing.
TEST_F(PriceLevelFormTest, AddAndChangeGoThroughTheLevelDialog)
{
    PriceLevelForm *form = open(4);
    // Serves both adding and changing: a null id becomes 9, any other id is kept, and the saved
    // level comes back as the one element of an array. It does not add to levels, so a fifth row
    // can only come from this answer.
    server.on("POST", "base/price/level", [](const StandinServer::Request &r) {
        Json saved = r.bodyJson();
        if (saved["id"].is_null())
            saved["id"] = 9;
        saved["firm_id"] = 1;
        saved["sys"] = false;
        return StandinServer::Reply::json(ok(Json::array({saved})));
    });
    // Replaces the text in the open dialog's name field, flips the switch if asked, and confirms
    // with Enter. The ASSERTs inside leave only this lambda, not the test.
    const auto answer = [&](const QString &name, bool flipTrack) {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = topRoute() ? topRoute()->findChild<TextEditor *>(QStringLiteral("inputField"))
                                              : nullptr) != nullptr);
        ASSERT_NE(field, nullptr);
        field->field()->setFocus();
        QTest::keyClick(field->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field->field(), Qt::Key_Backspace);
        // Sends the whole name as the text of one key event, since Chinese characters have no key
        // codes to press.
        if (!name.isEmpty())
            QTest::sendKeyEvent(QTest::Click, field->field(), Qt::Key_unknown, name, Qt::NoModifier);
        if (flipTrack) {
            QWidget *track = topRoute()->findChild<QWidget *>(QStringLiteral("priceLevelTrack"));
            ASSERT_NE(track, nullptr);
            auto *sw = track->findChild<FSwitch *>();
            ASSERT_NE(sw, nullptr);
            QTest::mouseClick(sw, Qt::LeftButton, {}, sw->rect().center());
        }
        // Sent to the field directly, so it does not matter whether clicking the switch moved the
        // focus.
        QTest::keyClick(field->field(), Qt::Key_Return);
    };

    // Maps a point 10 pixels inside the button to screen and then to window coordinates, as the
    // click is made on the window.
    clickInWindow(m_window.get(), m_window->mapFromGlobal(form->findChild<QWidget *>(QStringLiteral("priceLevelAdd"))
                                                              ->mapToGlobal(QPoint(10, 10))));
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("请输入新的报价类型名称：")));
    EXPECT_TRUE(topDialogText().contains(QStringLiteral("开启后能记忆客户上一次价格，下次开单自动带入")));
    QTest::qWait(400);
    m_window->grab().save(QDir::temp().filePath(QStringLiteral("erp-price-level-dialog.png")));
    answer(QStringLiteral("零售价二"), true);
    waitRows(form, 5);
    ASSERT_EQ(sentTo("POST").size(), 1);
    // A new level is sent with an explicit null id, which is what makes the handler assign 9.
    EXPECT_EQ(BillFixture::text(sentTo("POST").first().bodyJson()),
              QStringLiteral(R"({"id":null,"name":"零售价二","track":true,"type":"S"})"));
    EXPECT_EQ(cell(form, 4, "name"), QStringLiteral("零售价二"));
    EXPECT_EQ(cell(form, 4, "track"), QStringLiteral("√"));

    formgrid::doubleClickCell(form->grid(), m_window.get(), 0, QStringLiteral("name"));
    // The hint names the level being changed, 零售价, where the dialog for a new level says just 价格.
    EXPECT_EVENTUALLY(topDialogText().contains(QStringLiteral("开启后能记忆客户上一次零售价，下次开单自动带入")));
    answer(QStringLiteral("门店价"), false);
    // Both conditions are polled together, because the request is logged before its answer reaches
    // the row.
    EXPECT_EVENTUALLY(sentTo("POST").size() == 2 && cell(form, 0, "name") == QStringLiteral("门店价"));
    EXPECT_EQ(BillFixture::text(sentTo("POST").last().bodyJson()),
              QStringLiteral(R"({"id":1,"name":"门店价","track":true,"type":"R"})"));
    // Still five rows: the change was written into row 0 and not appended.
    EXPECT_EQ(form->gridCtrl().rows().size(), 5);

    formgrid::clickCell(form->grid(), m_window.get(), 1, FormGridController::modifyField);
    // An empty name closes the dialog, but the POST count stays at the two sent above.
    answer(QString(), false);
    EXPECT_EVENTUALLY(topRoute() == nullptr);
    QTest::qWait(50);
    EXPECT_EQ(sentTo("POST").size(), 2);
}
