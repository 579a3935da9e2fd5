/*
 * Runs the dialog that adds goods for an unknown barcode, from the lookup in the cloud library to
 * the saved goods. Each test prepares the server's answers, starts the dialog as a task, works the
 * form through mouse and keyboard, and then collects the result with finish(). Requests, toasts
 * and played sounds are recorded and compared, so a test also sees what must not happen. A code
 * that cannot be looked up or is not found ends without a form; a found one opens the form filled
 * in.
 */
#include "widgets/dialog/barcode_goods_dialog.h"

#include "model/goods_model_fixture.h"
#include "platform/sound_player.h"
#include "widgets/button/ex_icon_button.h"
#include "widgets/button/save_and_cancel.h"
#include "widgets/dialog/dialog_env.h"
#include "widgets/dialog/dialog_route.h"
#include "widgets/editor/text_editor.h"
#include "widgets/media/load_image.h"
#include "widgets/media/select_image.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QTest>

#include <memory>

namespace {

// Replaces the real player and keeps file names without their folders, so a test can compare with
// "error.wav" wherever the sounds lie.
class RecordingPlayer : public SoundPlayer
{
public:
    bool play(const QString &filePath) override
    {
        played << QFileInfo(filePath).fileName();
        return true;
    }
    QStringList played;
};

// Thirteen digits starting with 69, the shape that gets as far as the library; the miss cases
// below each break one condition.
const char *const kKnownCode = "6901234567892";

// The real dialog over a shown root window, and the real client against the stand-in.
class BarcodeGoodsDialogTest : public GoodsModelFixture
{
protected:
    // The root window is shown and active before DialogEnv learns of it, since the dialogs open
    // over it. The sale entry is stored under type 2, the bill type the tests pass, and its short
    // name supplies the first part of the price label.
    void SetUp() override
    {
        GoodsModelFixture::SetUp();
        SoundPlayer::setForTest(&sounds);
        BillConfigData sale;
        sale.typeId = 2;
        sale.shortName = QStringLiteral("销");
        Firm::billConfigList.insert(2, sale);
        m_root = std::make_unique<QWidget>();
        m_root->resize(1000, 700);
        m_root->show();
        m_root->activateWindow();
        // Key presses and the focus check need an active window; without one, the tests would fail
        // for reasons outside the dialog.
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_root.get()));
        DialogEnv::setRoot(m_root.get());
        DialogEnv::setDesktopMode(true);
    }

    // The order matters: open routes are closed and their events handled while the window still
    // exists, and DialogEnv lets go of the window before it is destroyed. The player is
    // unregistered because it is a member of this fixture and dies with it.
    void TearDown() override
    {
        for (auto *route : DialogRoute::openRoutes())
            route->close();
        QApplication::processEvents();
        DialogEnv::setRoot(nullptr);
        m_root.reset();
        Firm::billConfigList.clear();
        SoundPlayer::setForTest(nullptr);
        GoodsModelFixture::TearDown();
    }

    // Sets the library's answer; calling it again changes what later lookups get, as the picture
    // test does.
    void answerCloud(Json record) { server.onJson("GET", "base/cloud/goods", okAnswer(std::move(record))); }

    // The price is a floating-point 12.0 on purpose, to show that the form writes it as "12"; the
    // empty img stands for goods without a picture.
    static Json cloudRecord()
    {
        return Json{{"code", kKnownCode}, {"goodsName", "矿泉水"}, {"img", ""}, {"price", 12.0}, {"remark", "550ml"}};
    }

    // The form appears only after the lookup has been answered, so this waits up to 5 seconds for
    // it. On a timeout it notes a failure and returns null, which callers have to check before
    // they go on. The extra event round lets the form settle before a test looks at its focus.
    QWidget *openForm()
    {
        QWidget *form = nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return (form = m_root->findChild<QWidget *>("barcodeGoodsForm")) != nullptr; }, 5000));
        QApplication::processEvents();
        return form;
    }
    // Finds a field by object name, and gives null while no form is open.
    TextEditor *editor(const char *name) const { return m_root->findChild<TextEditor *>(name); }

    // Replaces a field's text the way a user does: a click into it, select all, type.
    static void retype(TextEditor *e, const QString &text)
    {
        // A fatal check leaves only this helper, not the test that called it.
        ASSERT_NE(e, nullptr);
        QTest::mouseClick(e->field(), Qt::LeftButton);
        QTest::keyClick(e->field(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e->field(), Qt::Key_Backspace);
        // An empty text counts as ASCII and types nothing, so the field simply stays cleared; the
        // tests empty the name and the price this way.
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 0x80;
        if (ascii) {
            QTest::keyClicks(e->field(), text);
        } else {
            // Chinese comes in through the input method, as one committed text.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            QApplication::sendEvent(e->field(), &commit);
        }
    }

    // The messages of all toasts so far, oldest first; earlier ones stay in the list, so
    // expectations grow along a test.
    QStringList toastTexts() const
    {
        QStringList out;
        for (const auto &t : ui->toasts)
            out << t.message;
        return out;
    }

    // Saves a picture of the window only when the environment variable names a folder, so an
    // ordinary run writes nothing.
    void shot(const QString &name) const
    {
        const QByteArray dir = qgetenv("ERP_SHOT_DIR");
        if (!dir.isEmpty())
            m_root->grab().save(QString::fromUtf8(dir) + "/" + name + ".png");
    }

    // Waits up to 5 seconds for the dialog's answer while events keep running. The task is moved
    // from, so it can be finished once and must not be used afterwards.
    static std::optional<BillGoodsData> finish(QCoro::Task<std::optional<BillGoodsData>> &task)
    {
        if (!QTest::qWaitFor([&] { return task.isReady(); }, 5000)) {
            ADD_FAILURE() << "the dialog did not answer";
            // Closing the routes gives a dialog that is still open a way to end; otherwise the
            // wait below could block the whole run.
            for (auto *route : DialogRoute::openRoutes())
                route->close();
        }
        return QCoro::waitFor(std::move(task));
    }

    // Registered by address in SetUp, so it must outlive every sound a test can cause.
    RecordingPlayer sounds;
    std::unique_ptr<QWidget> m_root;
};

struct MissCase
{
    const char *name;
    const char *code;
    // Whether the code is well formed enough to be sent: exactly one request is expected if so,
    // and none otherwise.
    bool asksLibrary;
};

// googletest finds this by argument type and prints the case's name in messages instead of the
// struct's bytes.
void PrintTo(const MissCase &c, std::ostream *os)
{
    *os << c.name;
}

// Takes the parameter through WithParamInterface, since the fixture already derives from
// googletest's Test and TestWithParam would bring in a second one.
class BarcodeMisses : public BarcodeGoodsDialogTest, public ::testing::WithParamInterface<MissCase>
{
};

// All three misses look the same to the user: one sound, one toast with the code in it, no form.
// They differ only in whether the library was asked.
TEST_P(BarcodeMisses, SoundThenToastAndNoForm)
{
    const MissCase &c = GetParam();
    server.onJson("GET", "base/cloud/goods", Json{{"retCode", -1}, {"msg", "无此条码"}});
    auto task = appendDesktopBarcodeGoodsDialog(QString::fromUtf8(c.code), 2, 1);
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_EQ(sounds.played, QStringList{"error.wav"});
    ASSERT_EQ(ui->toasts.size(), 1);
    EXPECT_EQ(ui->toasts[0].message, QStringLiteral("无条码【%1】的货品！").arg(QString::fromUtf8(c.code)));
    EXPECT_EQ(ui->toasts[0].durationMs, 4000);
    EXPECT_EQ(server.requestsTo("base/cloud/goods").size(), c.asksLibrary ? 1 : 0);
    // Counts the requests to every address, so a miss that tried to save something would show
    // here.
    EXPECT_EQ(server.requests().size(), qsizetype(c.asksLibrary ? 1 : 0));
    EXPECT_TRUE(DialogRoute::openRoutes().isEmpty());
}

// "690123456789" has the right start but twelve digits, "7901234567890" the right length but the
// wrong start; "6909999999999" passes both and fails only on the library's answer.
INSTANTIATE_TEST_SUITE_P(Codes, BarcodeMisses,
                         ::testing::Values(MissCase{"TwelveDigits", "690123456789", false},
                                           MissCase{"ThirteenDigitsNot69", "7901234567890", false},
                                           MissCase{"UnknownToTheLibrary", "6909999999999", true}),
                         [](const ::testing::TestParamInfo<MissCase> &info) { return std::string(info.param.name); });

// The whole way through: the library record fills the form, two fields are edited, and the
// server's id comes back with the goods. The last argument, 3, returns as the inner key of
// price_list.
TEST_F(BarcodeGoodsDialogTest, KnownCodeOpensThePrefilledFormAndSavesTheEditedBarcode)
{
    answerCloud(cloudRecord());
    server.onJson("POST", "base/goods/info", okAnswer(Json{{"id", 88}}));
    auto task = appendDesktopBarcodeGoodsDialog(QString::fromUtf8(kKnownCode), 2, 3);
    ASSERT_NE(openForm(), nullptr);
    EXPECT_EQ(server.requestsTo("base/cloud/goods").front().query.queryItemValue("barcode"), kKnownCode);
    EXPECT_EQ(sounds.played, QStringList{"error.wav"}) << "the library lookup itself stays silent";

    EXPECT_EQ(editor("barcodeGoodsCode")->text(), kKnownCode);
    EXPECT_EQ(editor("barcodeGoodsName")->text(), QStringLiteral("矿泉水"));
    EXPECT_EQ(editor("barcodeGoodsRemark")->text(), QStringLiteral("550ml"));
    EXPECT_EQ(editor("barcodeGoodsUnit")->text(), QString());
    EXPECT_EQ(editor("barcodeGoodsPrice")->text(), QStringLiteral("12")) << "a plain number";
    EXPECT_EQ(m_root->findChild<QLabel *>("barcodeGoodsPriceLabel")->text(), QStringLiteral("销 价"));
    // The cursor waits in the price, so a user can type it and press Enter without touching the
    // mouse.
    EXPECT_EQ(QApplication::focusWidget(), editor("barcodeGoodsPrice")->field());
    auto *picture = m_root->findChild<SelectImage *>("barcodeGoodsPicture");
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->addButton(), nullptr) << "no library picture: an empty slot";
    shot("barcode_goods_dialog");

    // Only the last digit changes, from 2 to 3; the result and both code fields of the request
    // must carry the edited text, not the scanned one.
    retype(editor("barcodeGoodsCode"), "6901234567893");
    retype(editor("barcodeGoodsPrice"), "3.5");
    auto *buttons = m_root->findChild<SaveAndCancel *>();
    ASSERT_NE(buttons, nullptr);
    QTest::mouseClick(buttons->saveButton(), Qt::LeftButton, {}, buttons->saveButton()->rect().center());

    const std::optional<BillGoodsData> goods = finish(task);
    ASSERT_TRUE(goods.has_value());
    EXPECT_EQ(goods->id.get(), 88);
    EXPECT_EQ(goods->barcode, QStringLiteral("6901234567893"));
    EXPECT_EQ(goods->unitId, 10) << "no unit name: the firm's default unit";
    const auto posts = server.requestsTo("base/goods/info");
    ASSERT_EQ(posts.size(), 1);
    const Json body = posts[0].bodyJson();
    EXPECT_EQ(body["code"], "6901234567893");
    EXPECT_EQ(body["barcode"], "6901234567893");
    EXPECT_EQ(body["name"], "矿泉水");
    EXPECT_EQ(body["description"], "550ml");
    EXPECT_EQ(body["price_list"], (Json{{"100", {{"3", "3.5"}}}}));
    // The unit was left empty, so the default is taken without asking the server to find or add
    // one.
    EXPECT_TRUE(server.requestsTo("base/unit/search_add_unit").isEmpty());
}

// A refused save has to leave the dialog open, the task unanswered and the typed texts in place,
// so the user can correct one field and go on.
TEST_F(BarcodeGoodsDialogTest, EmptyNameOrPriceKeepsTheDialogWithTheInput)
{
    // Without the sale entry the label's first part is empty, which leaves " 价".
    Firm::billConfigList.clear();
    answerCloud(cloudRecord());
    auto task = appendDesktopBarcodeGoodsDialog(QString::fromUtf8(kKnownCode), 2, 1);
    ASSERT_NE(openForm(), nullptr);
    EXPECT_EQ(m_root->findChild<QLabel *>("barcodeGoodsPriceLabel")->text(), QStringLiteral(" 价"))
        << "a bill type without a configuration entry";

    // Changed before the name is emptied, to show that a refused save keeps the other edits.
    retype(editor("barcodeGoodsRemark"), "整箱");
    retype(editor("barcodeGoodsName"), QString());
    auto *buttons = m_root->findChild<SaveAndCancel *>();
    QTest::mouseClick(buttons->saveButton(), Qt::LeftButton, {}, buttons->saveButton()->rect().center());
    QApplication::processEvents();
    EXPECT_EQ(toastTexts(), QStringList{"货品名称不能为空"});
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(editor("barcodeGoodsRemark")->text(), QStringLiteral("整箱"));

    retype(editor("barcodeGoodsName"), "苏打水");
    retype(editor("barcodeGoodsPrice"), QString());
    // Enter in the price goes through the same check as the save button and is refused in the same
    // way.
    QTest::keyClick(editor("barcodeGoodsPrice")->field(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(toastTexts(), (QStringList{"货品名称不能为空", "价格不能为空"}));
    EXPECT_FALSE(task.isReady());
    EXPECT_EQ(editor("barcodeGoodsName")->text(), QStringLiteral("苏打水"));

    // A press beside the form answers none.
    QTest::mouseClick(DialogRoute::openRoutes().last(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());
}

TEST_F(BarcodeGoodsDialogTest, GivingUpAnswersNoneAndEnterInThePriceSavesWithTheLibraryPicture)
{
    answerCloud(cloudRecord());
    server.onJson("POST", "base/goods/info", okAnswer(Json{{"id", 90}}));
    auto first = appendDesktopBarcodeGoodsDialog(QString::fromUtf8(kKnownCode), 2, 1);
    ASSERT_NE(openForm(), nullptr);
    auto *buttons = m_root->findChild<SaveAndCancel *>();
    QTest::mouseClick(buttons->cancelButton(), Qt::LeftButton, {}, buttons->cancelButton()->rect().center());
    EXPECT_EQ(finish(first), std::nullopt);
    EXPECT_TRUE(server.requestsTo("base/goods/info").isEmpty());

    // A closed form is deleted later through a posted event. It has to be gone before the second
    // dialog opens, or a search by object name could find the old form.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(m_root->findChild<QWidget *>("barcodeGoodsForm"), nullptr);

    // A library picture shows in the slot and is saved as its address.
    const QString url = server.root(QStringLiteral("cos/cloud/6901.png"));
    Json withPicture = cloudRecord();
    withPicture["img"] = url.toStdString();
    answerCloud(withPicture);
    auto second = appendDesktopBarcodeGoodsDialog(QString::fromUtf8(kKnownCode), 2, 1);
    ASSERT_NE(openForm(), nullptr);
    auto *picture = m_root->findChild<SelectImage *>("barcodeGoodsPicture");
    // Fatal for both pointers, because the next line reads through them.
    ASSERT_TRUE(picture && picture->picture());
    EXPECT_EQ(picture->picture()->kind(), LoadImage::Kind::Net);
    // Nothing was edited, so this saves the library's values as they came.
    QTest::keyClick(editor("barcodeGoodsPrice")->field(), Qt::Key_Return);
    const auto goods = finish(second);
    ASSERT_TRUE(goods.has_value());
    EXPECT_EQ(goods->id.get(), 90);
    const auto posts = server.requestsTo("base/goods/info");
    // Exactly one request: the cancelled first dialog sent none.
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].bodyJson()["photo"], url.toStdString());
}

} // namespace
