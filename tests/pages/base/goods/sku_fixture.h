#pragma once

#include "forms/bill/common/screen_fixture.h"
#include "model/firm.h"
#include "model/goods_info_model.h"
#include "model/sent_request.h"
#include "pages/base/goods/select_sku_sheet_page.h"
#include "support/test_paths.h"
#include "util/state_notify.h"
#include "widgets/button/dashed_button.h"
#include "widgets/button/select_button.h"
#include "widgets/editor/text_editor.h"

#include <QObject>

#include <memory>
#include <utility>
#include <vector>

// The colour and size rows and their sheet in a desktop window against the stand-in: the firm's
// trade is 1 (which has a standard library), colour is "颜色" and size "尺码", and the goods is a
// new one without stock until a test says otherwise.
class SkuFixture : public BillScreenFixture
{
protected:
    using Values = SelectSkuSheetPage::Values;

    void SetUp() override
    {
        BillScreenFixture::SetUp();
        Firm::config->colorTypeName = QStringLiteral("颜色");
        Firm::config->sizeTypeName = QStringLiteral("尺码");
        Firm::data.tradeId = 1;
        // The user may change goods: the pages here write them.
        Firm::data.modifyGoods = true;
        model = std::make_unique<GoodsInfoModel>();
        model->buildSkuTypeList();
        model->nameCtrl = QStringLiteral("T恤");
        server.onJson("GET", "base/std/sku_group", ok(Json::array()));
        server.onJson("POST", "base/std/to_sku", ok(Json::array()));
        StateNotify::inst().listen(QStringLiteral("updateInitStockWidget"), &listener,
                                   [this](const QVariant &) { ++stockEvents; });
    }

    void TearDown() override
    {
        StateNotify::inst().cancel(QStringLiteral("updateInitStockWidget"), &listener);
        BillScreenFixture::TearDown();
        Firm::moduleList = ModuleMap();
        model.reset();
    }

    // A group as the list paths answer it: values of (id, name), or of (id, std id, name) for
    // the standard library.
    static Json group(qint64 id, const char *name, std::vector<std::pair<qint64, const char *>> values)
    {
        Json list = Json::array();
        for (const auto &[vid, vname] : values)
            list.push_back({{"id", vid}, {"name", vname}});
        return Json{{"group_id", id}, {"group_name", name}, {"sku_list", list}};
    }
    static Json stdGroup(qint64 id, const char *name, std::vector<std::pair<qint64, const char *>> values)
    {
        Json list = Json::array();
        for (const auto &[sid, vname] : values)
            list.push_back({{"id", sid}, {"std_id", sid}, {"name", vname}});
        return Json{{"group_id", id}, {"group_name", name}, {"sku_list", list}};
    }

    static SkuGroupDataSkuList value(qint64 id, const char *name)
    {
        SkuGroupDataSkuList v;
        v.id = id;
        v.name = QString::fromUtf8(name);
        v.select = true;
        return v;
    }

    static QStringList names(const Values &values)
    {
        QStringList out;
        for (const auto &v : values)
            out << v.name;
        return out;
    }

    SelectSkuSheetPage *sheet() const { return visible<SelectSkuSheetPage>(QStringLiteral("selectSkuSheet")); }

    // The value buttons the sheet shows now, in its order (firm groups first).
    QList<SelectButton *> valueButtons() const
    {
        QList<SelectButton *> out;
        if (SelectSkuSheetPage *s = sheet())
            for (SelectButton *b : s->findChildren<SelectButton *>(QStringLiteral("skuValue")))
                if (b->isVisible())
                    out << b;
        return out;
    }
    // The names shown as chosen, in the sheet's order.
    QStringList selectedShown() const
    {
        QStringList out;
        for (SelectButton *b : valueButtons())
            if (b->property("selected").toBool())
                out << b->text();
        return out;
    }
    // Lets the blocks drawn last take their places, so a click lands where the user sees them.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    void tapValue(const QString &name, int occurrence = 0) const
    {
        settle();
        for (SelectButton *b : valueButtons())
            if (b->text() == name && occurrence-- == 0) {
                click(b);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no value button " << name.toStdString();
    }
    // A widget of the sheet by name; the index-th of its visible ones.
    QWidget *inSheet(const QString &name, int index = 0) const
    {
        settle();
        QList<QWidget *> found;
        if (SelectSkuSheetPage *s = sheet())
            for (QWidget *w : s->findChildren<QWidget *>(name))
                if (w->isVisible())
                    found << w;
        return index < found.size() ? found[index] : nullptr;
    }

    void waitValues(int count) const { EXPECT_EVENTUALLY_EQ(valueButtons().size(), count); }
    void tapSheet(const QString &name, int index = 0) const
    {
        QWidget *w = inSheet(name, index);
        ASSERT_NE(w, nullptr) << name.toStdString();
        // A dashed button takes its taps on the button inside its outline.
        if (auto *dashed = qobject_cast<DashedButton *>(w))
            w = dashed->button();
        click(w);
        QApplication::processEvents();
    }
    void confirmSheet() const { tapSheet(QStringLiteral("skuSheetConfirm")); }

    // The field of the input dialog on top, once it is there.
    TextEditor *inputField() const
    {
        TextEditor *field = nullptr;
        EXPECT_EVENTUALLY((field = visible<TextEditor>(QStringLiteral("inputField"))) != nullptr);
        return field;
    }
    void enterLine(const QString &text) const
    {
        TextEditor *field = inputField();
        ASSERT_NE(field, nullptr);
        typeText(field->field(), text);
        QTest::keyClick(field->field(), Qt::Key_Return);
        QApplication::processEvents();
    }

    QList<StandinServer::Request> sent(const QString &method, const QString &path) const
    {
        QList<StandinServer::Request> out;
        for (const auto &r : server.requests())
            if (r.method == method && r.path == path)
                out << r;
        return out;
    }

    void saveShot(const QString &name) const
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        root()->grab().save(artefactPath(name + QStringLiteral(".png")));
    }

    std::unique_ptr<GoodsInfoModel> model;
    QObject listener;
    int stockEvents = 0;
};
