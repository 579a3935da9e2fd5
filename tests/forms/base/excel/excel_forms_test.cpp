/*
 * Clicks through the import forms of goods and trade partners as tabs, then opens the dialogs that
 * report an upload and follows their buttons. The forms' requests to the user are recorded by the
 * fixture's scripted seam, while the dialogs save through a file seam that answers from a
 * temporary folder. Opening a list builds a bare named widget and notes its route and arguments.
 * The code handed to a result dialog decides what it offers: above 0 it is the number of refused
 * rows, which can be saved, and 0 or no code leads to the list. Shared routes and seams are put
 * back after each test.
 */
#include "forms/base/excel/excel_dialogs.h"
#include "forms/base/excel/excel_forms.h"
#include "forms/bill/bill_form_fixture.h"
#include "model/excel_model.h"
#include "widgets/media/load_image.h"
#include "widgets/media/media_picker.h"
#include "widgets/module/module_title_bar.h"
#include "widgets/route/dialog_registry.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace {

// The import forms as tabs of the work area and the upload results as the dialogs the model
// opens, over a window with real dialogs. The lists the results lead to are recorded as they
// are built by name.
class ExcelFormsTest : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        // Must run before openResult(), which finds the dialogs by name.
        installExcelDialogs();
        addModule(108, QStringLiteral("ExcelGoodsForm"), std::nullopt);
        // Two modules share one form and differ in the title argument alone, so the title decides
        // whether the form belongs to module 312 or 206.
        addModule(312, QStringLiteral("ExcelTpForm"), Json{{"title", "客户"}});
        addModule(206, QStringLiteral("ExcelTpForm"), Json{{"title", "供应商"}});
        addModule(101, QStringLiteral("GoodsListForm"), Json{{"mall", 0}});
        addModule(301, QStringLiteral("CustomerListForm"), std::nullopt);
        addModule(205, QStringLiteral("SupplierListForm"), std::nullopt);
        // The copy must be taken before the inserts below, or TearDown would put the test's own
        // builders back.
        m_savedRoutes = Routes::routesList;
        for (const char *name : {"GoodsListForm", "CustomerListForm", "SupplierListForm"}) {
            const QString route = QString::fromLatin1(name);
            // Routes are keyed with a leading slash, but the record and the widget carry the bare
            // name. The widget's name is how a test recognises the list in the selected tab.
            Routes::routesList.insert(u'/' + route, [this, route](QWidget *, const QVariant &arguments) -> QWidget * {
                built.append({route, arguments});
                auto *w = new QWidget;
                w->setObjectName(route);
                return w;
            });
        }
        // The proposed name is noted even if the save is then cancelled. An empty list of answers
        // gives an empty path, which means cancelled.
        fileDialogSeam().saveFile = [this](QString, QString proposedName, QString) -> QCoro::Task<QString> {
            proposed << proposedName;
            co_return m_saveTo.isEmpty() ? QString() : dir.filePath(m_saveTo.takeFirst());
        };
    }

    // The file seam and the routes are shared beyond this test, and their functions capture it, so
    // both are reset before it goes.
    void TearDown() override
    {
        fileDialogSeam() = FileDialogSeam{};
        Routes::routesList = m_savedRoutes;
        BillFormFixture::TearDown();
    }

    // The save dialog answers these names in the folder, in turn; then it is cancelled.
    void saveAs(const QStringList &names) { m_saveTo = names; }

    // Null means that no dialog is open or that the top one has no such child, which the tests use
    // to show that a button is not offered.
    template <class W = QWidget> W *inTop(const char *name) const
    {
        DialogRoute *route = topRoute();
        return route ? route->findChild<W *>(QString::fromLatin1(name)) : nullptr;
    }

    QString labelText(const char *name) const
    {
        const auto *label = inTop<QLabel>(name);
        return label ? label->text() : QStringLiteral("<none>");
    }

    static QString buttonText(const QWidget *w)
    {
        const auto *button = qobject_cast<const ExButton *>(w);
        return button ? button->text() : QStringLiteral("<none>");
    }

    // Opens the named result dialog as the model does; the task ends when it closes.
    QCoro::Task<QVariant> openResult(const QString &route, QVariantMap arguments)
    {
        // The dialog must have been installed under this name. The returned task is still running,
        // and its isReady() tells a test whether the dialog has closed.
        NamedDialogBuilder dialog = DialogRegistry::find(route);
        EXPECT_TRUE(dialog) << route.toStdString();
        auto task = dialog(std::move(arguments));
        EXPECT_EVENTUALLY(topRoute() != nullptr);
        return task;
    }

    // Grabs the window to a picture that a developer looks at.
    void look(const QString &name)
    {
        // Pending layout and painting run first, so the picture shows the finished state.
        QApplication::processEvents();
        const QString folder = QDir::temp().filePath(QStringLiteral("excel_forms_shots"));
        QDir().mkpath(folder);
        EXPECT_TRUE(m_window->grab().save(folder + u'/' + name + QStringLiteral(".png")));
    }

    // One opening of a list: the route without its slash and the arguments it was built with.
    struct Built
    {
        QString route;
        QVariant arguments;
    };
    // Grows with each list opened; a test that loops over cases has to clear it between them.
    QList<Built> built;
    // The file names offered to the save dialog, in the order asked.
    QStringList proposed;
    QTemporaryDir dir;

private:
    QHash<QString, RouteBuilder> m_savedRoutes;
    // The answers still to give, taken from the front.
    QStringList m_saveTo;
};

TEST_F(ExcelFormsTest, GoodsFormShowsTheThreeStepsAndItsButtonsRunTheirOperations)
{
    // The size is fixed because the widths of the step cards are measured below.
    m_window->resize(1280, 720);
    auto *form = new ExcelGoodsForm;
    FormRoutes::inst().newTab(form, QStringLiteral("ExcelGoodsForm"));
    ASSERT_EQ(tabs().selectedContent(), form);
    QApplication::processEvents();

    auto *bar = form->findChild<ModuleTitleBar *>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->titleLabel()->text(), QStringLiteral("模块108"));
    // Texts and widths are gathered in the order of the step numbers and compared after the loop,
    // so a wrong text shows up together with its neighbours.
    QStringList steps;
    QList<int> widths;
    for (int step = 1; step <= 3; ++step) {
        auto *card = form->findChild<QWidget *>(QStringLiteral("excelStep%1").arg(step));
        ASSERT_NE(card, nullptr) << step;
        widths << card->width();
        steps << card->findChild<QLabel *>()->text();
    }
    EXPECT_EQ(steps, (QStringList{"点击下部按钮，下载系统默认的excel模板文件，用电脑excel相关文件编辑器打开",
                                  "在刚打开的excel文件中，按照行列格式要求，批量粘贴或录入货品资料后保存",
                                  "点击下部按钮，将保存的文件上传到系统，系统自动解析并批量生成货品资料"}));
    // Equal shares of the row, up to the pixel the layout rounds away.
    EXPECT_LE(std::abs(widths[0] - widths[1]), 1);
    EXPECT_LE(std::abs(widths[1] - widths[2]), 1);
    EXPECT_GT(widths[0], 300);
    auto *picture = form->findChild<LoadAssetImage *>(QStringLiteral("excelSheetPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->image().isNull());
    EXPECT_EQ(buttonText(form->downloadButton()), "下载货品excel模板文件");
    EXPECT_EQ(buttonText(form->uploadButton()), "上传带货品的excel文件");
    look(QStringLiteral("goods_form"));

    // The download does not write by itself: it asks the save route for a place and passes the
    // file name as an argument.
    click(form->downloadButton());
    EXPECT_EVENTUALLY_EQ(seam->routes.size(), qsizetype(1));
    ASSERT_EQ(seam->routes.size(), 1);
    EXPECT_EQ(seam->routes[0].name, ExcelModel::saveRoute);
    EXPECT_EQ(seam->routes[0].arguments.toMap().value("fileName").toString(), "货品导入模板.xlsx");

    // No file was scripted, so the pick comes back empty. The check for requests covers the
    // download above as well.
    click(form->uploadButton());
    EXPECT_EVENTUALLY_EQ(seam->picks.size(), qsizetype(1));
    EXPECT_EQ(seam->picks.value(0), QStringList({"xls", "xlsx"}));
    EXPECT_TRUE(server.requests().isEmpty()); // the pick was cancelled
}

TEST_F(ExcelFormsTest, PartnerFormTakesItsModuleAndWordsFromTheTitle)
{
    const struct
    {
        const char *title;
        const char *module;
        const char *path;
    } cases[] = {{"客户", "模块312", "other/upload/customer_excel"},
                 {"供应商", "模块206", "other/upload/supplier_excel"}};
    m_window->resize(1280, 720);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        seam.reset(); // the old script hands the seam back before the new one takes it
        // Assigning without the reset would build the new seam first and destroy the old one after
        // it, the wrong way round for the handover.
        seam = std::make_unique<ScriptedUiSeam>();
        const QString title = QString::fromUtf8(c.title);
        auto *form = new ExcelTpForm({.title = title});
        FormRoutes::inst().newTab(form, QStringLiteral("ExcelTpForm"), QVariantMap{{"title", title}});
        ASSERT_EQ(tabs().selectedContent(), form);
        QApplication::processEvents();

        EXPECT_EQ(form->findChild<ModuleTitleBar *>()->titleLabel()->text(), QString::fromUtf8(c.module));
        EXPECT_EQ(form->findChild<QWidget *>("excelStep2")->findChild<QLabel *>()->text(),
                  "在刚打开的excel文件中，按照行列格式要求，批量粘贴或录入" + title + "资料后保存");
        EXPECT_EQ(buttonText(form->downloadButton()), "下载" + title + "的excel模板文件");
        EXPECT_EQ(buttonText(form->uploadButton()), "上传带" + title + "的excel文件");
        if (title == "客户")
            look(QStringLiteral("customer_form"));

        click(form->downloadButton());
        EXPECT_EVENTUALLY_EQ(seam->routes.size(), qsizetype(1));
        // The partner templates have a space after the title, as in 客户 导入模板.xlsx, which the goods
        // template lacks.
        EXPECT_EQ(seam->routes.value(0).arguments.toMap().value("fileName").toString(), title + " 导入模板.xlsx");

        // Forgets the requests of the case before, so that the count of 1 below belongs to this
        // upload.
        server.clearRequests();
        // The server refuses the file, and its msg has to reappear in the tip on a line of its own
        // after the form's words.
        server.onJson("POST", QString::fromUtf8(c.path), Json{{"retCode", -1}, {"msg", "不是模板"}});
        QFile file(dir.filePath("partners.xlsx"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The content may be this short because the answer is scripted and does not depend on it.
        file.write("PK");
        file.close();
        seam->answerPickFile(file.fileName());
        click(form->uploadButton());
        EXPECT_EVENTUALLY_EQ(seam->tips.size(), qsizetype(1));
        EXPECT_EQ(server.requestsTo(QString::fromUtf8(c.path)).size(), 1);
        EXPECT_EQ(seam->tips.value(0), title + "导入失败！\n不是模板");
    }
}

// Some goods were refused: each tap saves the workbook as sent, under a new random name, and the
// dialog stays until "返回".
TEST_F(ExcelFormsTest, GoodsResultWithRefusedRowsSavesTheWorkbookAtEachTap)
{
    // The bytes need not form a workbook: the dialog receives them as Base64 and must write
    // exactly these to the file.
    const QByteArray workbook("PK\x03\x04 refused rows");
    saveAs({"first.xlsx", "second.xlsx"});
    // The code is also a number to show: 3 becomes the 3 goods of the failure text, while msg is
    // set into the middle of the first sentence.
    auto closed = openResult(ExcelModel::goodsUploadResultRoute,
                             {{"code", 3}, {"msg", "成功导入7个"}, {"data", QString::fromLatin1(workbook.toBase64())}});
    EXPECT_EQ(labelText("excelUploadResultTitle"), "提示");
    EXPECT_EQ(labelText("excelUploadResultMsg"), "已完成导入，成功导入7个，请到货品资料模块中查看导入的货品");
    EXPECT_EQ(labelText("excelUploadResultFailed"),
              "有3个货品导入失败，\n系统已为你生成了excel文件及失败原因，可下载查看，修改后，重新导入.");
    EXPECT_EQ(inTop("excelUploadResultOpen"), nullptr);
    EXPECT_EQ(buttonText(inTop("excelUploadResultBack")), "返回");
    ASSERT_EQ(buttonText(inTop("excelUploadResultSave")), "查看未导入货品列表");
    look(QStringLiteral("goods_result_refused"));

    // Each save ends with a tip, so waiting for the tip of this tap keeps the second save from
    // starting during the first.
    for (int tap = 1; tap <= 2; ++tap) {
        click(inTop("excelUploadResultSave"));
        EXPECT_EVENTUALLY_EQ(seam->tips.size(), qsizetype(tap));
    }
    ASSERT_EQ(proposed.size(), 2);
    // The fixed words followed by six digits and the ending, with nothing before or after.
    static const QRegularExpression name(QStringLiteral("^未导入货品列表\\d{6}\\.xlsx$"));
    for (const QString &p : proposed)
        EXPECT_TRUE(name.match(p).hasMatch()) << p.toStdString();
    EXPECT_NE(proposed[0], proposed[1]);
    for (const char *saved : {"first.xlsx", "second.xlsx"}) {
        QFile f(dir.filePath(QString::fromLatin1(saved)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << saved;
        EXPECT_EQ(f.readAll(), workbook);
    }
    // Two saves have left the dialog open; the back button then closes it without opening a list.
    EXPECT_FALSE(closed.isReady());

    click(inTop("excelUploadResultBack"));
    EXPECT_EVENTUALLY(closed.isReady());
    EXPECT_TRUE(built.isEmpty());
}

// All imported: the main button closes the dialog and opens the list of the kind as a tab, when
// the firm has the right to it.
TEST_F(ExcelFormsTest, AllImportedOpensTheListOfTheKind)
{
    // The customers' arguments carry no code and must be treated like code 0. The list arguments
    // are those of the module: a map where SetUp gave one, an invalid variant where it gave none.
    const struct
    {
        const char *name;
        QString route;
        QVariantMap arguments;
        const char *button;
        const char *list;
        QVariant listArguments;
    } cases[] = {
        {"goods",
         ExcelModel::goodsUploadResultRoute,
         {{"code", 0}, {"msg", "成功导入9个"}},
         "进入货品资料",
         "GoodsListForm",
         QVariantMap{{"mall", 0}}},
        {"customers",
         ExcelModel::tpUploadResultRoute,
         {{"title", "客户"}, {"msg", "导入3个"}},
         "进入客户资料",
         "CustomerListForm",
         QVariant()},
        {"suppliers",
         ExcelModel::tpUploadResultRoute,
         {{"title", "供应商"}, {"code", 0}, {"msg", "导入3个"}},
         "进入供应商资料",
         "SupplierListForm",
         QVariant()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        built.clear();
        // The tabs of earlier cases stay open, so the count is compared with the one before this
        // case.
        const int before = tabs().count();
        auto closed = openResult(c.route, c.arguments);
        EXPECT_EQ(inTop("excelUploadResultFailed"), nullptr);
        EXPECT_EQ(inTop("excelUploadResultSave"), nullptr);
        EXPECT_EQ(buttonText(inTop("excelUploadResultBack")), "返回");
        ASSERT_EQ(buttonText(inTop("excelUploadResultOpen")), QString::fromUtf8(c.button));
        // Both sides are made strings because comparing the bare pointers would not compare the
        // text.
        if (QString::fromUtf8(c.name) == "suppliers") {
            EXPECT_EQ(labelText("excelUploadResultTitle"), "供应商 导入");
            EXPECT_EQ(labelText("excelUploadResultMsg"), "已完成导入，导入3个。请到 供应商 模块中查看导入数据");
            look(QStringLiteral("supplier_result_imported"));
        }
        click(inTop("excelUploadResultOpen"));
        EXPECT_EVENTUALLY(closed.isReady());
        // Exactly one build means that the click opened the list once and nothing else along with
        // it.
        ASSERT_EQ(built.size(), 1);
        EXPECT_EQ(built[0].route, QString::fromUtf8(c.list));
        EXPECT_EQ(built[0].arguments, c.listArguments);
        EXPECT_EQ(tabs().count(), before + 1);
        ASSERT_NE(tabs().selectedContent(), nullptr);
        EXPECT_EQ(tabs().selectedContent()->objectName(), QString::fromUtf8(c.list));
    }

    // Without the right to the list nothing opens.
    ModuleData refused;
    refused.id = 101;
    refused.name = QStringLiteral("模块101");
    refused.formNames = QStringLiteral("GoodsListForm");
    refused.formArguments = Json{{"mall", 0}};
    refused.power = false;
    refused.namedRoutes = false;
    // The whole module list is replaced, so the refused module is the only one that knows the
    // goods list. Its arguments match those of SetUp, which leaves the missing right as the
    // difference.
    Firm::moduleList = ModuleMap();
    Firm::moduleList.insert(101, refused);
    const int before = tabs().count();
    auto closed = openResult(ExcelModel::goodsUploadResultRoute, {{"code", 0}, {"msg", "成功"}});
    click(inTop("excelUploadResultOpen"));
    // The dialog closes even though the list is refused, and the number of tabs stays as it was.
    EXPECT_EVENTUALLY(closed.isReady());
    EXPECT_EQ(tabs().count(), before);
}

// Partners refused: only the save, which saves nothing of data that is not Base64 and says why,
// the dialog staying open.
TEST_F(ExcelFormsTest, PartnerResultWithRefusedRowsOffersOnlyTheSave)
{
    // A name is ready although no save may be asked for: if one were, proposed would not stay
    // empty.
    saveAs({"partners.xlsx"});
    // The asterisk does not belong to the Base64 alphabet, nor do the Chinese characters, so the
    // data cannot be decoded.
    auto closed = openResult(ExcelModel::tpUploadResultRoute,
                             {{"title", "客户"}, {"code", 2}, {"msg", "导入5个"}, {"data", "不是*Base64"}});
    EXPECT_EQ(labelText("excelUploadResultTitle"), "客户 导入");
    EXPECT_EQ(labelText("excelUploadResultFailed"),
              "有 2 个往来单位导入失败，\n系统已为你生成了excel文件及失败原因，可下载查看，修改后，重新导入.");
    // Unlike the goods result, which keeps its back button beside the save, this one has neither
    // back nor open.
    EXPECT_EQ(inTop("excelUploadResultBack"), nullptr);
    EXPECT_EQ(inTop("excelUploadResultOpen"), nullptr);
    ASSERT_EQ(buttonText(inTop("excelUploadResultSave")), "查看未导入往来单位列表");
    look(QStringLiteral("customer_result_refused"));

    click(inTop("excelUploadResultSave"));
    EXPECT_EVENTUALLY_EQ(seam->toasts.size(), qsizetype(1));
    EXPECT_EQ(seam->toasts.value(0).message, "excel导出失败: 服务器未返回有效的文件数据");
    // No name was proposed, so the data is checked before the user is asked where to save.
    EXPECT_TRUE(proposed.isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("partners.xlsx")));
    EXPECT_FALSE(closed.isReady());
    EXPECT_NE(topRoute(), nullptr);
}

} // namespace
