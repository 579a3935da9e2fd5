/*
 * Runs the price level dialog as the model opens it, from PriceLevelModel::postLevel through the
 * dialog seam to the request at the test server, and checks the fallback for a name that belongs
 * to no dialog. The fixture shows an active window, installs the seam and the named dialogs on it
 * and records toasts in events. A test starts the model's task, works the dialog's widgets while
 * that task is pending, and then takes its result with wait().
 */
#include "widgets/dialog/named_dialogs.h"

#include "model/firm.h"
#include "model/price_level_model.h"
#include "network/http_fixture.h"
#include "util/qstring_print.h"
#include "widgets/dialog/custom_dialog.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/dialog/dialog_seam.h"
#include "widgets/editor/text_editor.h"
#include "widgets/route/dialog_registry.h"
#include "widgets/route/routes.h"
#include "widgets/switch/f_switch.h"
#include "widgets/switch/item_switch.h"

#include <QApplication>
#include <QDir>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Only the id, the name and the track flag vary; the dialog's field and switch are expected to
// start from the last two.
PriceLevelData level(qint64 id, const QString &name, bool track)
{
    PriceLevelData l;
    l.id = id;
    l.name = name;
    l.type = QStringLiteral("W");
    l.sys = false;
    l.firmId = 1;
    l.track = track;
    return l;
}

// The models' named dialogs through the real seam, the real dialogs and the real client.
class NamedDialogsTest : public HttpFixture
{
protected:
    void SetUp() override
    {
        HttpFixture::SetUp();
        m_root = std::make_unique<QWidget>();
        m_root->resize(900, 700);
        m_root->show();
        m_root->activateWindow();
        // Typing is sent to QApplication::focusWidget(), which needs an active window, so being
        // merely shown is not enough.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        installDialogSeam(m_root.get());
        installNamedDialogs();
        DialogEnv::setDesktopMode(true);
        // Set after both installs so that this recorder is the one in place. A toast is noted as
        // its text and its duration in milliseconds.
        uiSeam().toast = [this](const QString &m, int ms) { events << QStringLiteral("toast:%1:%2").arg(m).arg(ms); };
        Firm::priceLevelList.clear();
    }
    void TearDown() override
    {
        // The routes close and their events run while the window still exists; DialogEnv then lets
        // go of the window before it is destroyed.
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        // The registry is reached statically and outlives the fixture, so the name is taken out
        // again here.
        DialogRegistry::remove(QStringLiteral("PriceLevelInputDialog"));
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        Firm::priceLevelList.clear();
        HttpFixture::TearDown();
    }

    // Takes the first match, hidden or not, which is enough because no test here opens more than
    // one dialog.
    template <class T> T *find(const QString &name) const { return m_root->findChild<T *>(name); }
    FSwitch *trackSwitch() const
    {
        auto *row = m_root->findChild<ItemSwitch *>();
        return row ? row->fswitch() : nullptr;
    }
    // Does nothing unless ERP_SHOT_DIR is set. Otherwise a dialog has to be open, since the last
    // route is asked whether its graphics effect has gone; the picture is taken then, or after two
    // seconds at the latest.
    void shot(const QString &name) const
    {
        const QByteArray dir = qgetenv("ERP_SHOT_DIR");
        if (dir.isEmpty() || !QDir().mkpath(QString::fromUtf8(dir)))
            return;
        (void)QTest::qWaitFor([] { return !DialogRoute::openRoutes().last()->graphicsEffect(); }, 2000);
        m_root->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }
    // Chinese text arrives as an input method commits it.
    static void typeText(const QString &text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &commit);
    }
    // The task is moved into waitFor, so each one can be waited for only once.
    template <class T> static T wait(QCoro::Task<T> &task)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return task.isReady(); }, 5000)) << "no answer";
        return QCoro::waitFor(std::move(task));
    }

    std::unique_ptr<QWidget> m_root;
};

TEST_F(NamedDialogsTest, ANewPriceLevelIsTypedTrackedAndSaved)
{
    server.onJson(
        "POST", "base/price/level",
        ok(Json::array(
            {Json{{"id", 5}, {"name", "会员价"}, {"type", "S"}, {"sys", false}, {"firm_id", 1}, {"track", true}}})));
    auto saving = PriceLevelModel::postLevel();
    QApplication::processEvents();
    ASSERT_NE(find<QLabel>("inputTitle"), nullptr);
    EXPECT_EQ(find<QLabel>("inputTitle")->text(), "请输入新的报价类型名称：");
    EXPECT_EQ(find<QLabel>("priceLevelHint")->text(), "例如：二级批发价，内部价，会员价等");
    EXPECT_EQ(find<QLabel>("priceLevelNote")->text(), "开启后能记忆客户上一次价格，下次开单自动带入");
    EXPECT_EQ(find<QWidget>("inputPaste"), nullptr) << "no paste button";
    ASSERT_NE(trackSwitch(), nullptr);
    EXPECT_FALSE(trackSwitch()->value());
    shot("price_level_input_new");

    typeText(QStringLiteral("会员价"));
    // The switch starts off and one click turns it on; the request below must then carry track as
    // true.
    QTest::mouseClick(trackSwitch(), Qt::LeftButton);
    EXPECT_TRUE(trackSwitch()->value());
    QTest::mouseClick(find<DialogButton>("inputOk"), Qt::LeftButton);

    const std::optional<PriceLevelData> saved = wait(saving);
    ASSERT_TRUE(saved);
    // The request sends a null id, so the 5 can only come from the server's reply.
    EXPECT_EQ(saved->id.get(), 5);
    const auto sent = server.requestsTo("base/price/level");
    ASSERT_EQ(sent.size(), 1);
    // The whole body is compared as text, so a missing, additional or differently typed value
    // fails the test.
    EXPECT_EQ(sent[0].bodyJson().dump(), R"({"id":null,"name":"会员价","track":true,"type":"S"})");
    // SetUp emptied the list, so its single entry is the level just saved.
    ASSERT_EQ(Firm::priceLevelList.size(), 1);
    EXPECT_TRUE(Firm::priceLevelList[0].track);
}

TEST_F(NamedDialogsTest, AnEditedLevelStartsFromItsValuesAndCancelSendsNothing)
{
    Firm::priceLevelList = {level(2, "批发", true)};
    auto editing = PriceLevelModel::postLevel(level(2, "批发", true));
    QApplication::processEvents();
    ASSERT_NE(find<TextEditor>("inputField"), nullptr);
    EXPECT_EQ(find<TextEditor>("inputField")->text(), "批发");
    // The note names the edited level, 批发, where a new level gets the general word 价格.
    EXPECT_EQ(find<QLabel>("priceLevelNote")->text(), "开启后能记忆客户上一次批发，下次开单自动带入");
    ASSERT_NE(trackSwitch(), nullptr);
    EXPECT_TRUE(trackSwitch()->value());
    shot("price_level_input_edit");

    // At most 50 characters.
    typeText(QString(60, QChar(u'价')));
    // Sixty characters are committed at once, so the limit has to cut a single long input and not
    // just stop further keys.
    EXPECT_EQ(find<TextEditor>("inputField")->text().size(), 50);
    QTest::mouseClick(find<DialogButton>("inputCancel"), Qt::LeftButton);
    EXPECT_FALSE(wait(editing));
    EXPECT_TRUE(server.requestsTo("base/price/level").isEmpty());
    // The field's text was changed before cancelling, so the old name shows that the edit never
    // reached the shared list.
    EXPECT_EQ(Firm::priceLevelList[0].name.get(), "批发");
}

TEST_F(NamedDialogsTest, ANameThatIsNoDialogOpensTheScreenOfThatName)
{
    auto missing = uiOpenRoute(QStringLiteral("NoSuchDialogOrScreen"));
    EXPECT_FALSE(wait(missing).isValid());
    // The toast is the only event, shown for 4000 ms, and the task still ends with an invalid
    // answer instead of staying open.
    EXPECT_EQ(events, QStringList{QStringLiteral("toast:模块没有找到或不支持在此处使用:4000")});
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

} // namespace
