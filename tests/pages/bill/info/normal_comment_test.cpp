/*
 * Drives the comment card of a bill through taps, key presses and dialogs, and checks what lands
 * in the bill, in the card and on the test server. A test first registers the bill type's
 * settings, then fills `bm`, and then builds the card on that bill, so a loop that swaps the bill
 * deletes the old card before the next pass. Dialogs open and close through the event loop, which
 * is why their effects are polled for, while things that must not happen are checked after events
 * have run. The settings, the request observer and the file dialog seam are shared state outside
 * the tests.
 */
#include "bill_head_rows_fixture.h"

#include "model/bill/bill_edit.h"
#include "pages/bill/info/normal_comment.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/text_editor.h"
#include "widgets/layout/flex_list.h"
#include "widgets/media/media_picker.h"
#include "widgets/media/select_image.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// Makes an 8 × 8 picture of one colour as PNG bytes in memory, so a bill can carry pictures
// without a file or a download. The buffer writes straight into `bytes`, which therefore holds the
// whole encoded image once `save` returns.
ImgData picture(QColor colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    ImgData img;
    img.source = ImgSource::bytes;
    img.bytes = bytes;
    return img;
}

// The comment card of a phone bill in a host of its own, with real dialogs against the stand-in.
class NormalCommentTest : public BillHeadRowsFixture
{
protected:
    // The observer set by the invoice test captures the fixture and counts into `started`, so it
    // is taken off before the base class takes its part down.
    void TearDown() override
    {
        http().setRequestObserver({});
        BillHeadRowsFixture::TearDown();
    }

    // Inserting replaces the entry the type had, so a loop may configure one type repeatedly. The
    // two flags govern the attachment row and the invoice list; tests set them before the card is
    // built.
    static void configure(qint64 type, bool attach = true, bool pay = true)
    {
        BillConfigData cfg = billConfig(type, QStringLiteral("草稿,已审核,已发货"));
        cfg.showAttach = attach;
        cfg.showPay = pay;
        Firm::billConfigList.insert(type, cfg);
    }

    // The card works on the bill `bm` points to at this moment. Replacing `bm` afterwards leaves
    // the card on a destroyed bill, so delete the card first.
    NormalComment *card(QWidget *first = nullptr) { return place(new NormalComment(*bm, first)); }

    // Searches by object name through the whole window, skips hidden matches and keeps the last
    // visible one. The result is null when nothing of that name is shown, which is how tests see
    // that a dialog is closed.
    template <class T = QWidget> T *shownPart(const char *name) const
    {
        T *found = nullptr;
        for (T *w : window->findChildren<T *>(QString::fromLatin1(name)))
            if (w->isVisible())
                found = w;
        return found;
    }

    // The shown input dialog's field, once it is up.
    QWidget *inputField()
    {
        TextEditor *editor = nullptr;
        // The assignment is part of the polled condition, so `editor` ends up as the widget the
        // last poll found, or null if the dialog did not come up.
        EXPECT_EVENTUALLY((editor = shownPart<TextEditor>("inputField")) != nullptr);
        return editor ? editor->field() : nullptr;
    }

    // Types text into the dialog's field in place of what it holds; beyond ASCII a character comes
    // as the text of a key press, as an input method hands it over.
    void replaceInput(const QString &text)
    {
        QWidget *field = inputField();
        // A failed ASSERT returns from this helper alone; the calling test goes on.
        ASSERT_NE(field, nullptr);
        field->setFocus();
        // Selecting everything and pressing Backspace empties the field first, so the old comment
        // goes even when `text` is empty.
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        for (const QChar ch : text) {
            // `QTest::keyClick` with a char handles ASCII alone. For example 'a' (0x61) takes the
            // first branch, and 下 (0x4E0B) the second, where the key is unknown and the character
            // travels as the event's text.
            if (ch.unicode() < 0x80)
                QTest::keyClick(field, char(ch.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(ch), Qt::NoModifier);
        }
    }

    // Reads the text through Qt properties, so one helper serves both kinds of field: a
    // `QLineEdit` keeps it in "text", a multi-line edit in "plainText". A null field gives an
    // empty string.
    static QString fieldText(QWidget *field)
    {
        return field ? field->property(field->inherits("QLineEdit") ? "text" : "plainText").toString() : QString();
    }

    // Invoice changes started, counted as they start.
    int started = 0;
};

// The point where editing stops depends on the type: with status 1 the sales bill (type 4) still
// takes changes and the purchase (type 1) no longer does. Each pass compares the card's parts with
// the row's `editable` flag and then taps the comment row.
TEST_F(NormalCommentTest, CommentAndPicturesChangeOnlyUntilASalesBillShips)
{
    struct Case
    {
        const char *name;
        qint64 type;
        qint64 status;
        bool pictures;
        bool editable;
    };
    const QList<Case> cases = {
        {"sales draft", 4, 0, false, true},         {"placed sales bill", 4, 1, false, true},
        {"shipped sales bill", 4, 2, false, false}, {"shipped sales bill with pictures", 4, 2, true, false},
        {"purchase draft", 1, 0, false, true},      {"placed purchase", 1, 1, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        configure(c.type);
        bm = std::make_unique<BM>();
        bm->typeId = c.type;
        bm->status = c.status;
        bm->comment = QStringLiteral("旧备注");
        if (c.pictures)
            bm->imageFiles = {picture(Qt::red)};
        NormalComment *block = card();
        EXPECT_EQ(block->commentText()->text(), QStringLiteral("旧备注"));
        ASSERT_NE(block->attachRow(), nullptr);
        // The picture block exists if there is something to show or the user may add something.
        // The shipped sales bill without pictures has neither, so `images()` is null there
        // although the attachment row stands.
        EXPECT_EQ(block->images() != nullptr, c.editable || c.pictures);
        if (block->images()) {
            EXPECT_EQ(block->images()->addButton() != nullptr, c.editable);
            // A badge is asked for only when the case has a picture, since tile 0 does not exist
            // otherwise.
            if (c.pictures)
                EXPECT_EQ(block->images()->tileBadge(0) != nullptr, c.editable) << "a picture is removed only here";
        }
        // Comparing with a `std::string` compares the characters; two `const char *` would compare
        // addresses.
        if (c.name == std::string("placed purchase"))
            shot(QStringLiteral("normal_comment_placed_purchase"));
        tap(block->commentRow());
        if (c.editable) {
            EXPECT_EVENTUALLY(shownPart("inputField") != nullptr);
            tap(shownPart("inputCancel"));
            EXPECT_EVENTUALLY(shownPart("inputField") == nullptr);
        } else {
            // There is no event to wait for when nothing should open, so pending events run once
            // and then the absence is checked.
            QApplication::processEvents();
            EXPECT_EQ(shownPart("inputField"), nullptr) << "the comment takes no taps";
        }
        EXPECT_EQ(bm->comment, QStringLiteral("旧备注"));
        // The next pass replaces `bm`, and this card must be gone before its bill is.
        delete block;
    }
}

// Three rounds run on one card: a plain change, a text over the limit and a cancelled change. Each
// round starts from the comment the previous one left, so their order matters.
TEST_F(NormalCommentTest, TheDialogSetsTheCommentUpToFiftyCharactersAndCancelKeepsIt)
{
    configure(4);
    bm->typeId = 4;
    bm->comment = QStringLiteral("旧备注");
    NormalComment *block = card();

    tap(block->commentRow());
    QWidget *field = inputField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(fieldText(field), QStringLiteral("旧备注"));
    EXPECT_EQ(shownPart<QLabel>("inputTitle")->text(), QStringLiteral("输入整单备注"));
    replaceInput(QStringLiteral("下午送货"));
    tap(shownPart("inputOk"));
    EXPECT_EVENTUALLY_EQ(bm->comment, QStringLiteral("下午送货"));
    EXPECT_EVENTUALLY_EQ(block->commentText()->text(), QStringLiteral("下午送货"));

    tap(block->commentRow());
    // Sixty characters are typed and fifty arrive in the bill: the surplus is cut off and the rest
    // is still accepted.
    replaceInput(QString(60, QLatin1Char('a')));
    tap(shownPart("inputOk"));
    EXPECT_EVENTUALLY_EQ(bm->comment, QString(50, QLatin1Char('a')));

    tap(block->commentRow());
    replaceInput(QStringLiteral("不要"));
    tap(shownPart("inputCancel"));
    // Waiting for the dialog to close before reading the bill gives a wrongly stored text time to
    // show up.
    EXPECT_EVENTUALLY(shownPart("inputField") == nullptr);
    EXPECT_EQ(bm->comment, QString(50, QLatin1Char('a')));
    EXPECT_EQ(block->commentText()->text(), QString(50, QLatin1Char('a')));
}

// Runs through types 1 to 19 with payments shown, and expects the invoice list for exactly the ten
// types in `invoiced`. Attachments are switched off meanwhile, so the same loop shows that their
// row depends on its own flag.
TEST_F(NormalCommentTest, TheInvoiceRowStandsOnMoneyAndTradeTypesWithPaymentsShown)
{
    const QList<qint64> invoiced{13, 1, 2, 3, 14, 4, 5, 6, 16, 15};
    for (qint64 type = 1; type <= 19; ++type) {
        SCOPED_TRACE(type);
        configure(type, false, true);
        bm = std::make_unique<BM>();
        bm->typeId = type;
        NormalComment *block = card();
        EXPECT_EQ(block->invoiceList() != nullptr, invoiced.contains(type));
        EXPECT_EQ(block->attachRow(), nullptr) << "no attachments configured";
        delete block;
    }
    // Type 4 is in `invoiced`, so a null list here can come only from `showPay` being off.
    configure(4, true, false);
    bm = std::make_unique<BM>();
    bm->typeId = 4;
    EXPECT_EQ(card()->invoiceList(), nullptr) << "payments not shown";
}

// Two counters watch the request: `started` rises when the client begins one, and the server's
// list grows when it arrives. The first lets the draft cases check at once that nothing was begun,
// without waiting for an arrival that should not come.
TEST_F(NormalCommentTest, APlacedBillsInvoiceStateIsSentAtOnceADraftsWaitsForTheSave)
{
    server.onJson("POST", QStringLiteral("bill/update_invoice"), ok(Json::object()));
    http().setRequestObserver([this](Method, const QString &path) {
        if (path == QStringLiteral("bill/update_invoice"))
            ++started;
    });
    struct Case
    {
        const char *name;
        qint64 id;
        qint64 status;
        bool sent;
    };
    const QList<Case> cases = {
        {"placed purchase", 9, 1, true},
        {"shipped sales bill", 9, 2, true},
        {"draft of a saved bill", 9, 0, false},
        {"new draft", 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Status 2 is tried on a sales bill and the others on a purchase; both types have the
        // invoice list.
        const qint64 type = c.status == 2 ? 4 : 1;
        configure(type);
        bm = std::make_unique<BM>();
        bm->typeId = type;
        bm->id = c.id;
        bm->status = c.status;
        bm->invoice = 0;
        NormalComment *block = card();
        ASSERT_NE(block->invoiceList(), nullptr);
        EXPECT_EQ(block->invoiceList()->selectedIndexes(), QList<int>{0});
        // The server keeps requests across passes, so each pass counts from its own baseline: the
        // second case starts at 1 and expects 2.
        const qsizetype before = server.requestsTo(QStringLiteral("bill/update_invoice")).size();
        const int startedBefore = started;
        tap(block->invoiceList()->item(1));
        // The bill takes the new state in all four cases; what differs is whether a request goes
        // out with it.
        EXPECT_EVENTUALLY_EQ(bm->invoice, std::optional<qint64>(1));
        EXPECT_EQ(started, startedBefore + (c.sent ? 1 : 0));
        if (c.sent) {
            EXPECT_EVENTUALLY_EQ(server.requestsTo(QStringLiteral("bill/update_invoice")).size(), before + 1);
            EXPECT_EQ(server.requestsTo(QStringLiteral("bill/update_invoice")).last().bodyJson(),
                      (Json{{"bill_id", 9}, {"invoice", 1}}));
        }
        delete block;
    }
    settle();
}

TEST_F(NormalCommentTest, TheGivenWidgetStandsFirstInTheCard)
{
    configure(15);
    bm->typeId = 15;
    auto *first = new QLabel(QStringLiteral("往来单位"));
    first->setObjectName(QStringLiteral("firstChild"));
    NormalComment *block = card(first);
    auto *box = block->findChild<FlexList *>(QStringLiteral("commentCard"));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->params().children.size(), 2);
    EXPECT_EQ(box->params().children.first(), first);
    // Both positions are mapped to the card, since `y()` alone is relative to a widget's own
    // parent and could not be compared across parents.
    EXPECT_LT(first->mapTo(block, QPoint(0, 0)).y(), block->commentRow()->mapTo(block, QPoint(0, 0)).y());
    // A redraw keeps it.
    block->redraw();
    QApplication::processEvents();
    EXPECT_TRUE(first->isVisible());
}

// A picture chosen from the album lands in the bill's own list, and the bill's screens are told
// at once, before any save.
TEST_F(NormalCommentTest, APictureAddedFromTheAlbumIsToldAtOnce)
{
    configure(4);
    bm->typeId = 4;
    bm->imageFiles = {picture(Qt::red)};
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("delivery.png"));
    QImage photo(40, 30, QImage::Format_RGB32);
    photo.fill(Qt::darkGreen);
    ASSERT_TRUE(photo.save(file, "PNG"));
    // Replaces the system file dialog with a coroutine that answers at once with the prepared
    // file. The path is captured by value, so the seam holds its own copy.
    fileDialogSeam().openFiles = [file](QString, QString, bool) -> QCoro::Task<QStringList> {
        co_return QStringList{file};
    };
    struct Reset
    {
        // The seam is global, so the destructor puts the default back on every way out of the
        // test, including the early return of a failed ASSERT.
        ~Reset() { fileDialogSeam() = FileDialogSeam{}; }
    } reset;
    NormalComment *block = card();
    ASSERT_NE(block->images(), nullptr);
    // The spy starts after the card is built, so the single signal expected below belongs to the
    // added picture and not to the setup.
    QSignalSpy told(bm->notifier(), &BillNotifier::changed);
    tap(block->images()->addButton());
    QWidget *album = nullptr;
    EXPECT_EVENTUALLY((album = shownPart("selectImageAlbum")) != nullptr);
    tap(album);
    EXPECT_EVENTUALLY_EQ(bm->imageFiles.size(), 2);
    EXPECT_EQ(told.count(), 1);
    EXPECT_EVENTUALLY_EQ(block->images()->tiles().size(), 2);
    shot(QStringLiteral("normal_comment_picture_added"));
}

// Checks a draft with both a comment and pictures. Two pictures are below the limit, so the add
// button still stands beside their tiles.
TEST_F(NormalCommentTest, ADraftWithPicturesLooksRight)
{
    configure(4);
    bm->typeId = 4;
    bm->comment = QStringLiteral("周五前送到，联系仓库老王");
    bm->imageFiles = {picture(Qt::red), picture(Qt::blue)};
    NormalComment *block = card();
    ASSERT_NE(block->images(), nullptr);
    EXPECT_EQ(block->images()->tiles().size(), 2);
    EXPECT_NE(block->images()->addButton(), nullptr) << "room for four more";
    shot(QStringLiteral("normal_comment_draft"));
}

} // namespace
