#include "model/firm.h"
#include "model/print_model.h"

#include "services/cos_fixture.h"
#include "support/eventually.h"
#include "support/scripted_ui_seam.h"
#include "util/qstring_print.h"

#include <QFile>
#include <QTemporaryDir>

#include <optional>

namespace {

// One path serves the list, the first save, later saves and the deletion, told apart only by GET,
// POST, PUT and DELETE, so replies have to be registered per method.
const QString kList = QStringLiteral("other/template/prt/list");

// The template store against the stand-in, which also plays the object store; the shared model
// starts every test with a new template and no editor rows.
class PrintTemplateStoreTest : public CosFixture
{
protected:
    void SetUp() override
    {
        CosFixture::SetUp();
        // The seam is created after the base fixture is up and destroyed before the base goes
        // down, so it lives strictly inside the base's set-up.
        ui.emplace();
        Firm::data = FirmData{};
        Firm::config.reset();
        model().initTemplate(PrtTemplateData{});
        model().moduleData = Json::object();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // directory for its files.
        ASSERT_TRUE(dir.isValid());
    }

    void TearDown() override
    {
        // The model outlives the fixture: rows or an id left here would turn the next user's first
        // save from POST into PUT.
        model().initTemplate(PrtTemplateData{});
        model().templateMode = false;
        Firm::data = FirmData{};
        Firm::config.reset();
        ui.reset();
        CosFixture::TearDown();
    }

    static PrintModel &model() { return PrintModel::instance(); }

    // Writes three bytes under the test's own directory and returns the path; the file is flushed
    // and closed when f goes out of scope. The check is an EXPECT because the ASSERT macros need a
    // function returning void.
    QString localFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("png");
        return path;
    }

    // A stored text row of one field.
    static PrtTemplateDataRow oneFieldRow(qint64 order, PrtTemplateDataRowField field)
    {
        PrtTemplateDataRow row;
        row.rowType = QStringLiteral("text");
        row.rowOrder = order;
        row.firstRowHeight = 0;
        // The field is taken by value, so setting its column leaves the caller's copy alone. With
        // the stored field at column 0, a picture added after it gets column 1.
        field.colOrder = 0;
        row.field = {field};
        return row;
    }

    // A floating image picked from a local file in this editing session, after the row's first field.
    void pickFloatingImage(PrintRow &r, const QString &file, const QString &uploadName)
    {
        // The selected field is the only hint of position given here; addField takes just a type
        // and options.
        r.row.selectField = r.row.field[0];
        PrintRow::AddFieldOpts opts;
        opts.style = QStringLiteral("浮动图片");
        opts.exValue = localFile(file);
        // The upload name is separate from the local file name: logo.png picked as logo-1.png is
        // stored as template/42/logo-1.png.
        opts.fileKey = uploadName;
        r.addField(QStringLiteral("image"), opts);
    }

    // An editor row holding one text field and then a floating image picked from a file.
    PrintRow &rowWithFloatingImage()
    {
        PrtTemplateDataRowField text;
        text.type = QStringLiteral("text");
        text.value = QStringLiteral("店名");
        // This replaces all the stored rows, and the next line builds the editor rows from them.
        // Call this helper before rowWithReplacedImage(), which only appends to the editor rows.
        model().printTemplate().row = {oneFieldRow(1, text)};
        model().buildTemplateRowList();
        // The reference points into the model's list, so appending another row may leave it
        // dangling. Copy what is needed before adding rows.
        PrintRow &r = model().templateRows[0];
        pickFloatingImage(r, QStringLiteral("logo.png"), QStringLiteral("logo-1.png"));
        return r;
    }

    // An editor image row that had a stored image and was given a new file.
    PrintRow &rowWithReplacedImage()
    {
        PrintRow r;
        r.row.rowType = QStringLiteral("image");
        r.row.rowOrder = 2;
        // Two members share a name. row.rowImage is the value the template will carry, here still
        // a local path; rowImage of the editor row keeps the stored name that an accepted save
        // deletes.
        r.row.rowImage = localFile(QStringLiteral("banner.png"));
        r.rowImage = QStringLiteral("template/42/old.png");
        r.imageFile = QStringLiteral("banner-2.png");
        r.changed = true;
        model().templateRows.append(r);
        // The list holds a copy of r, so the reference has to come from the list for later checks
        // to see what a save changes.
        return model().templateRows.last();
    }

    // Blocks in an event loop until the coroutine ends. The result is 0 for an accepted save, the
    // server's own retCode for a refused one (-3 below) and -1 when an upload fails.
    std::optional<qint64> save(const QString &name = QStringLiteral("小票"), QList<qint64> types = {1, 2})
    {
        return QCoro::waitFor(model().saveTemplate(name, std::move(types)));
    }

    QStringList storePuts() const
    {
        QStringList names;
        // Names come in order of arrival with the leading "cos/" cut off:
        // "cos/template/42/logo-1.png" gives "template/42/logo-1.png". Tests with two uploads sort
        // the names before comparing.
        for (const auto &r : server.requests())
            if (r.method == "PUT" && r.path.startsWith(QLatin1String("cos/")))
                names << r.path.mid(4);
        return names;
    }

    // Selects by path alone, so a list request or a deletion on the same path would be counted
    // too. Use it where only saves have gone there.
    QList<StandinServer::Request> saves() const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requestsTo(kList))
            out << r;
        return out;
    }

    // Keeps the object's own key order, so comparing the result with a list checks the order as
    // well as the names.
    static QStringList keysOf(const Json &object)
    {
        QStringList keys;
        for (auto it = object.begin(); it != object.end(); ++it)
            keys << QString::fromStdString(it.key());
        return keys;
    }

    // Toasts add up over the whole test; a later check also sees those of earlier calls.
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const auto &t : ui->toasts)
            texts << t.message;
        return texts;
    }

    std::optional<ScriptedUiSeam> ui;
    QTemporaryDir dir;
};

// The template starts without an id, so the first save is a POST. Its reply, 77, becomes the id,
// and the second save is a PUT carrying it.
TEST_F(PrintTemplateStoreTest, ANewTemplateIsPostedThenPutUnderItsIdAndItsFloatingImageGoesOnce)
{
    rowWithFloatingImage();
    server.onJson("POST", kList, ok(Json(77)));
    server.onJson("PUT", kList, ok(Json(nullptr)));

    EXPECT_EQ(save(), std::optional<qint64>(0));
    EXPECT_EQ(model().printTemplate().id, std::optional<qint64>(77));
    EXPECT_EQ(storePuts(), QStringList{"template/42/logo-1.png"});
    // The image is in the store before the template names it.
    EXPECT_EQ(toastTexts(), (QStringList{"正在上传图片...", "模板保存成功!"}));
    EXPECT_EQ(order(), (QStringList{"GET other/cos/sign_list", "PUT cos", "POST " + kList}));

    EXPECT_EQ(save(QStringLiteral("小票2"), {3}), std::optional<qint64>(0));
    const auto sent = saves();
    // Fatal, because the lines below index both requests.
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[1].method, "PUT");
    const Json first = sent[0].bodyJson();
    const Json second = sent[1].bodyJson();
    EXPECT_EQ(keysOf(first),
              QString("id,name,page_width,page_div,print_type,bill_type_id,page_type,comment,margin_left,"
                      "margin_right,margin_top,margin_bottom,landscape,page_no,row")
                  .split(','));
    // An unset id is sent as null; the key itself stays in the body.
    EXPECT_TRUE(first["id"].is_null());
    // The bill types travel as one text, so {1, 2} becomes "1,2" and {3} becomes "3".
    EXPECT_EQ(first["bill_type_id"], "1,2");
    EXPECT_EQ(second["id"], 77);
    EXPECT_EQ(second["name"], "小票2");
    EXPECT_EQ(second["bill_type_id"], "3");

    // The body already names the stored image, and the second save sends it unchanged.
    for (const Json &body : {first, second}) {
        // Index 1 is the picked image, after the text field. Uploading turns its style from 浮动图片
        // into 网络图片 and its local path into the stored name.
        const Json &image = body["row"][0]["field"][1];
        EXPECT_EQ(image["type"], "image");
        EXPECT_EQ(image["style"], "网络图片");
        EXPECT_EQ(image["ex_value"], "template/42/logo-1.png");
        EXPECT_EQ(image["col_order"], 1);
    }
    // The log still covers both saves, so a single name means the second one uploaded nothing: the
    // field already held the stored name.
    EXPECT_EQ(storePuts(), QStringList{"template/42/logo-1.png"});
}

TEST_F(PrintTemplateStoreTest, AReplacedRowImageIsUploadedUnderItsNewNameAndTheOldOneDeleted)
{
    rowWithReplacedImage();
    server.onJson("POST", kList, ok(Json(5)));

    EXPECT_EQ(save(), std::optional<qint64>(0));
    EXPECT_EQ(saves().at(0).bodyJson()["row"][0]["row_image"], "template/42/banner-2.png");
    EXPECT_EQ(storePuts(), QStringList{"template/42/banner-2.png"});
    // The deletion may reach the server after the save has returned, so the test polls for it
    // before reading the request.
    EXPECT_EVENTUALLY(!server.requestsTo("other/cos/delete").isEmpty());
    const auto deleted = server.requestsTo("other/cos/delete");
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(deleted[0].bodyJson(), (Json{{"cos_name_list", {"template/42/old.png"}}}));
    // The row now holds the stored image: saving again sends nothing to the store.
    EXPECT_EQ(model().templateRows[0].rowImage, "template/42/banner-2.png");
    // The first save gave the template the id 5, so this one goes out as a PUT and needs a reply
    // of its own.
    server.onJson("PUT", kList, ok());
    EXPECT_EQ(save(), std::optional<qint64>(0));
    // Both counts run over the whole test; 1 means the second save added no upload and no
    // deletion.
    EXPECT_EQ(storePuts().size(), 1);
    EXPECT_EQ(server.requestsTo("other/cos/delete").size(), 1);
}

// The images are stored before the template names them; a refused template takes them away again,
// keeps the image it would have replaced and puts the rows back, so the next save sends them again.
// A failed upload sends no template at all.
TEST_F(PrintTemplateStoreTest, ARefusedSaveTakesItsImagesAwayAndPutsTheRowsBack)
{
    // Both paths are copied into strings at once: the second helper appends a row, which may move
    // the first one, and the save rewrites the fields.
    const QString logo = rowWithFloatingImage().cells[1]->field.exValue;
    const QString banner = rowWithReplacedImage().row.rowImage.value_or(QString());
    const QStringList fresh{"template/42/banner-2.png", "template/42/logo-1.png"};
    // Looks at the latest deletion only and gives an empty list when there was none. The names are
    // sorted because nothing here fixes the order of the two uploads; fresh is written in that
    // sorted order.
    const auto deletedNames = [this] {
        QStringList names;
        const auto deletes = server.requestsTo("other/cos/delete");
        if (deletes.isEmpty())
            return names;
        const Json body = deletes.last().bodyJson();
        for (const Json &name : body["cos_name_list"])
            names << QString::fromStdString(name.get<std::string>());
        names.sort();
        return names;
    };
    server.onJson("POST", kList, Json{{"retCode", -3}, {"msg", "名称重复"}});

    EXPECT_EQ(save(), std::optional<qint64>(-3));
    // One sign_list request covers both uploads. The deletion after the refused POST names the two
    // new images, not old.png, which the server's template still uses.
    EXPECT_EQ(order(), (QStringList{"GET other/cos/sign_list", "PUT cos", "PUT cos", "POST " + kList,
                                    "DELETE other/cos/delete"}));
    EXPECT_EQ(deletedNames(), fresh);
    // Without an id the next attempt is again a POST.
    EXPECT_FALSE(model().printTemplate().id.has_value());
    // Neither the success text nor the server's 名称重复 is toasted; the caller learns of the refusal
    // from the -3.
    EXPECT_EQ(toastTexts(), QStringList{"正在上传图片..."});
    const PrintRow &text = model().templateRows[0];
    // The picked field exists as three separate copies: in the cell, in the row's field list and
    // as the selected field. Each has to get its old style and local path back, or the next save
    // would name an image that was deleted.
    for (const PrtTemplateDataRowField &image : {text.cells[1]->field, text.row.field[1], *text.row.selectField}) {
        EXPECT_EQ(image.style, std::optional<QString>("浮动图片"));
        EXPECT_EQ(image.exValue, logo);
    }
    EXPECT_EQ(model().templateRows[1].row.rowImage, std::optional<QString>(banner));

    // A store that refuses an image: no template is sent.
    server.clearRequests();
    refused.insert(QStringLiteral("template/42/logo-1.png"));
    EXPECT_EQ(save(), std::optional<qint64>(-1));
    EXPECT_TRUE(saves().isEmpty());
    // The clean-up names both images, even logo-1.png, which the store had just refused.
    EXPECT_EQ(deletedNames(), fresh);
    EXPECT_EQ(model().templateRows[1].row.rowImage, std::optional<QString>(banner));
    refused.clear();

    // The next save, accepted, sends both images and only then deletes the replaced one.
    server.clearRequests();
    // Registering the same method and path again replaces the earlier refusal.
    server.onJson("POST", kList, ok(Json(8)));
    EXPECT_EQ(save(), std::optional<qint64>(0));
    // The same sequence as for the refused save, but this time the deletion names the image that
    // was replaced.
    EXPECT_EQ(order(), (QStringList{"GET other/cos/sign_list", "PUT cos", "PUT cos", "POST " + kList,
                                    "DELETE other/cos/delete"}));
    QStringList uploaded = storePuts();
    uploaded.sort();
    EXPECT_EQ(uploaded, fresh);
    EXPECT_EQ(deletedNames(), QStringList{"template/42/old.png"});
}

// A template as the server stored it may name local paths in its picture cells and rows: saving it
// reads and uploads none of them and sends them back as they came; only the picture picked in this
// editing session is uploaded.
TEST_F(PrintTemplateStoreTest, OnlyPicturesPickedInThisSessionAreReadAndUploaded)
{
    // The bytes written here appear in no other file, so finding them in a request body proves
    // that this file was read.
    const QString secret = dir.filePath(QStringLiteral("secret.png"));
    {
        QFile f(secret);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("SECRET-BYTES");
    }
    PrtTemplateDataRowField cell;
    cell.type = QStringLiteral("image");
    // The stored cell has the same type, style and kind of value as a picked picture, so none of
    // these can decide what is uploaded.
    cell.style = QStringLiteral("浮动图片");
    cell.exValue = secret;
    PrtTemplateDataRow picture;
    picture.rowType = QStringLiteral("image");
    picture.rowOrder = 2;
    picture.rowImage = secret;
    model().printTemplate().row = {oneFieldRow(1, cell), picture};
    // The rows enter the way a loaded template does, through the stored rows, and not through
    // addField.
    model().buildTemplateRowList();
    // Both rows are edited in this session, the first gets a picked picture beside the stored one.
    for (PrintRow &r : model().templateRows)
        r.changed = true;
    // Both rows are marked as changed by now, so that mark cannot be what selects a file for
    // upload either; only this picture went through addField.
    pickFloatingImage(model().templateRows[0], QStringLiteral("picked.png"), QStringLiteral("picked-1.png"));
    server.onJson("POST", kList, ok(Json(9)));

    EXPECT_EQ(save(), std::optional<qint64>(0));
    EXPECT_EQ(storePuts(), QStringList{"template/42/picked-1.png"});
    // Looks through every request, not just the uploads, so the bytes may not travel in a template
    // body either.
    for (const auto &r : server.requests())
        EXPECT_FALSE(r.body.contains("SECRET-BYTES")) << r.path.toStdString();
    const Json body = saves().at(0).bodyJson();
    // In one row the stored cell keeps its style and path while its neighbour is rewritten to the
    // stored name.
    EXPECT_EQ(body["row"][0]["field"][0]["style"], "浮动图片");
    EXPECT_EQ(body["row"][0]["field"][0]["ex_value"], secret.toStdString());
    EXPECT_EQ(body["row"][0]["field"][1]["style"], "网络图片");
    EXPECT_EQ(body["row"][0]["field"][1]["ex_value"], "template/42/picked-1.png");
    EXPECT_EQ(body["row"][1]["row_image"], secret.toStdString());
    EXPECT_TRUE(server.requestsTo("other/cos/delete").isEmpty());
}

// One row of the rights table: which action, whether the user holds the right, and the expected
// answer, number of requests and toasts.
struct RightCase
{
    // Becomes part of the test's name, so it has to be unique and made of letters and digits.
    const char *name;
    bool top; // making it the first choice; else deleting it
    bool right;
    bool answer;
    qsizetype requests;
    QStringList toasts;
};

// GoogleTest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const RightCase &c, std::ostream *os)
{
    *os << c.name;
}

// WithParamInterface adds only the parameter. TestWithParam would bring in a second Test base
// beside the one of the fixture.
class PrintTemplateRightTest : public PrintTemplateStoreTest, public ::testing::WithParamInterface<RightCase>
{
};

TEST_P(PrintTemplateRightTest, OnlyAUserWithTheTemplateRightDeletesOrPrefers)
{
    const RightCase &c = GetParam();
    Firm::data.modifyTemplate = c.right;
    const QString path = c.top ? QStringLiteral("other/template/prt/top") : kList;
    // The reply is registered for users without the right too, so a count of 0 shows that the
    // model stopped before sending.
    server.onJson(c.top ? "POST" : "DELETE", path, ok());

    EXPECT_EQ(QCoro::waitFor(c.top ? model().topTemplate(12) : model().deleteTemplate(12)), c.answer);
    const auto sent = server.requestsTo(path);
    ASSERT_EQ(sent.size(), c.requests);
    if (!sent.isEmpty()) {
        EXPECT_EQ(sent[0].method, c.top ? "POST" : "DELETE");
        EXPECT_EQ(sent[0].bodyJson(), (Json{{"id", 12}}));
    }
    EXPECT_EQ(toastTexts(), c.toasts);
}

// Each action has its own refusal text, 删除 for deleting and 修改 for preferring. With the right, one
// request goes out and no toast appears; without it, the toast replaces the request.
INSTANTIATE_TEST_SUITE_P(
    Rights, PrintTemplateRightTest,
    ::testing::Values(RightCase{"DeleteWithRight", false, true, true, 1, {}},
                      RightCase{"DeleteWithoutRight", false, false, false, 0, {"你没有权限删除打印模板"}},
                      RightCase{"TopWithRight", true, true, true, 1, {}},
                      RightCase{"TopWithoutRight", true, false, false, 0, {"你没有权限修改打印模板"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(PrintTemplateStoreTest, FieldTitlesOfColourAndSizeAreTheFirmsWords)
{
    // The third field is the control: its title has to come through unchanged in both cases.
    server.onJson(
        "GET", "other/template/prt/field",
        ok(Json::array({{{"type_name", "货品信息"},
                         {"field_list", Json::array({{{"id", 42}, {"title", "颜色"}, {"key", "color_name"}},
                                                     {{"id", 43}, {"title", "尺码"}, {"key", "size_name"}},
                                                     {{"id", 7}, {"title", "货品名称"}, {"key", "name"}}})}}})));
    struct Case
    {
        const char *name;
        bool withConfig;
        QStringList titles;
    };
    for (const Case &c : {Case{"FirmWords", true, {"款色", "号型", "货品名称"}},
                          Case{"NoConfiguration", false, {"颜色", "尺码", "货品名称"}}}) {
        SCOPED_TRACE(c.name);
        // Clears the configuration of the previous round, so the second case really runs without
        // one.
        Firm::config.reset();
        if (c.withConfig) {
            Firm::config.emplace();
            Firm::config->colorTypeName = QStringLiteral("款色");
            Firm::config->sizeTypeName = QStringLiteral("号型");
        }
        // The configuration has to be in place before this call, as the titles are read from what
        // it returns.
        const QList<PrtFieldData> groups = QCoro::waitFor(model().loadPrtFieldList());
        ASSERT_EQ(groups.size(), 1);
        EXPECT_EQ(groups[0].typeName, std::optional<QString>("货品信息"));
        QStringList titles;
        for (const auto &f : groups[0].fieldList)
            titles << f.title.value_or(QString());
        EXPECT_EQ(titles, c.titles);
    }
}

TEST_F(PrintTemplateStoreTest, ListDetailUpdateAndTopSendWhatTheServerReads)
{
    server.onJson("GET", kList, ok(Json::array({{{"id", 3}, {"name", "A4"}}, {{"id", 4}, {"name", "小票"}}})));
    // Any retCode other than 0 is a refusal: the loader returns nothing and msg is toasted.
    server.onJson("GET", "other/template/prt/detail", Json{{"retCode", -1}, {"msg", "没有模板"}});
    server.onJson("PUT", "other/template/prt/update", ok());
    server.onJson("POST", "other/template/prt/top", ok());

    const QList<TemplateListData> list = QCoro::waitFor(model().loadTemplateList(2));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[1].name, std::optional<QString>("小票"));
    EXPECT_EQ(queryKeys(server.requestsTo(kList).at(0)), QStringList{"bill_type_id"});
    EXPECT_EQ(server.requestsTo(kList).at(0).query.queryItemValue("bill_type_id"), "2");

    EXPECT_FALSE(QCoro::waitFor(model().loadTemplateDetail(9)).has_value());
    EXPECT_EQ(server.requestsTo("other/template/prt/detail").at(0).query.queryItemValue("template_id"), "9");
    EXPECT_EQ(toastTexts(), QStringList{"没有模板"}); // the client's toast of a refused load

    // Success without data also gives no template, but quietly: the toast list checked below still
    // holds only the first refusal.
    server.onJson("GET", "other/template/prt/detail", Json{{"retCode", 0}, {"msg", "ok"}});
    EXPECT_FALSE(QCoro::waitFor(model().loadTemplateDetail(9)).has_value());
    server.onJson("GET", "other/template/prt/detail", ok(Json{{"id", 9}, {"name", "A4"}, {"row", Json::array()}}));
    const std::optional<PrtTemplateData> detail = QCoro::waitFor(model().loadTemplateDetail(9));
    ASSERT_TRUE(detail.has_value());
    EXPECT_EQ(detail->name, "A4");
    EXPECT_EQ(toastTexts(), QStringList{"没有模板"});

    PrtTemplateData t;
    t.id = 9;
    t.name = QStringLiteral("A4");
    // The template is given a row so that the missing "row" key below means something. A full save
    // sends 15 keys; this update sends 14.
    t.row = {PrtTemplateDataRow{}};
    t.row[0].firstRowHeight = 0;
    EXPECT_TRUE(QCoro::waitFor(model().updateTemplate(t)));
    const Json update = server.requestsTo("other/template/prt/update").at(0).bodyJson();
    EXPECT_EQ(update["id"], 9);
    EXPECT_FALSE(update.contains("row"));
    EXPECT_EQ(update.size(), 14u);

    // Preferring a template needs this right; without it topTemplate answers false and sends
    // nothing.
    Firm::data.modifyTemplate = true;
    EXPECT_TRUE(QCoro::waitFor(model().topTemplate(9)));
    EXPECT_EQ(server.requestsTo("other/template/prt/top").at(0).bodyJson(), (Json{{"id", 9}}));
}

} // namespace
