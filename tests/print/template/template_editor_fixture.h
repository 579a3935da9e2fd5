#pragma once

#include "forms/bill/bill_form_fixture.h"
#include "model/print_model.h"
#include "support/eventually.h"
#include "widgets/route/routes.h"

#include <QApplication>
#include <QTest>

#include <memory>

// The template editors over the work area of the desktop window, as the print window opens them:
// a logged-in firm with the template right, the print model holding a template of the given
// paper, and the print settings and papers put back after each test. Dialogs are real (`seam`
// records the toasts of the code below the screens).
class TemplateEditorFixture : public BillFormFixture
{
protected:
    void SetUp() override
    {
        BillFormFixture::SetUp();
        placeWorkAreaInNavigator();
        m_papers = PAGE_TYPES();
        m_fontSize = PrintModel::printFontSize();
        m_charScale = PrintModel::englishCharScale();
        Firm::data.modifyTemplate = true;
        resetPrintModel();
    }

    void TearDown() override
    {
        BillFormFixture::TearDown();
        resetPrintModel();
        PAGE_TYPES() = m_papers;
        PrintModel::setPrintFontSize(m_fontSize);
        PrintModel::setEnglishCharScale(m_charScale);
    }

    static void resetPrintModel()
    {
        PrintModel &m = PrintModel::instance();
        m.clearBillPrintData();
        m.templateRows.clear();
        m.tableRows.clear();
        m.calcColumns.clear();
        m.moduleData = Json::object();
        // The print screens always hand the editors a template; a test starts on a blank 80 mm
        // one, whatever an earlier test left.
        m.initTemplate(blankTemplate());
        m.buildTemplateRowList();
    }

    // A template as the server keeps it: no id for a new one.
    static PrtTemplateData templateOf(const Json &json)
    {
        return PrtTemplateData::fromJson(json).value();
    }

    // A new template of width mm with no rows.
    static PrtTemplateData blankTemplate(qint64 pageWidth = 80)
    {
        return templateOf(Json{{"name", ""}, {"bill_type_id", ""}, {"page_width", pageWidth}, {"row", Json::array()}});
    }

    // Makes tmpl the print model's template and builds the editor rows, as the print screens do
    // before they open the editor.
    static void useTemplate(const PrtTemplateData &tmpl)
    {
        PrintModel &m = PrintModel::instance();
        m.initTemplate(tmpl);
        m.buildTemplateRowList();
    }

    static PrtFieldDataFieldList entry(qint64 id, const char *title, const char *entity, const char *key,
                                       const char *style = "普通文本", const char *subEntity = nullptr)
    {
        Json j{{"id", id}, {"title", title}, {"entity", entity}, {"key", key}, {"style", style}};
        if (subEntity)
            j["sub_entity"] = subEntity;
        return PrtFieldDataFieldList::fromJson(j).value();
    }

    static PrtFieldData group(const char *typeName, bool table, QList<PrtFieldDataFieldList> fields)
    {
        PrtFieldData g;
        g.typeName = QString::fromUtf8(typeName);
        g.tabField = table;
        g.fieldList = std::move(fields);
        return g;
    }

    // The text groups of a small catalogue: the bill's head fields and its totals.
    static QList<PrtFieldData> textGroups()
    {
        return {group("单据信息", false,
                      {entry(1, "单据类型", "bill", "type_name"), entry(2, "单号", "bill", "code"),
                       entry(3, "日期", "bill", "bill_date"), entry(4, "客户", "bill", "tp_name"),
                       entry(5, "备注", "bill", "comment")}),
                group("合计信息", false,
                      {entry(6, "合计数量", "bill", "sum_qty"), entry(12, "合计金额", "bill", "sum_final_total")})};
    }

    // The table groups of the same catalogue: the goods lines with their SKU columns.
    static QList<PrtFieldData> tableGroups()
    {
        return {group("货品列表", true,
                      {entry(50, "序号", "goods", "row_no", "一级明细"), entry(51, "货号", "goods", "code", "一级明细"),
                       entry(52, "名称", "goods", "name", "一级明细"),
                       entry(53, "规格", "goods", "spec_name", "二级明细", "item_list"),
                       entry(42, "颜色", "goods", "color_name", "二级明细", "item_list"),
                       entry(43, "尺码", "goods", "size_name", "二级明细", "item_list"),
                       entry(54, "数量", "goods", "qty", "一级明细"), entry(55, "单价", "goods", "price", "一级明细"),
                       entry(56, "金额", "goods", "total", "一级明细"), entry(57, "图片", "goods", "photo", "一级明细")})};
    }

    // The whole catalogue as "other/template/prt/field" answers it.
    static Json catalogueJson()
    {
        Json groups = Json::array();
        for (const QList<PrtFieldData> &part : {textGroups(), tableGroups()})
            for (const PrtFieldData &g : part)
                groups.push_back(g.toJson());
        return groups;
    }

    template <class Screen> static Screen *topScreen()
    {
        RouteNavigator *nav = Routes::inst().navigatorKey();
        return nav ? qobject_cast<Screen *>(nav->top()) : nullptr;
    }

    QList<StandinServer::Request> sent(const char *method, const char *path) const
    {
        QList<StandinServer::Request> out;
        for (const StandinServer::Request &r : server.requestsTo(QString::fromLatin1(path)))
            if (r.method == QLatin1String(method))
                out << r;
        return out;
    }

private:
    QList<PrintPageType> m_papers;
    double m_fontSize = 0;
    double m_charScale = 0;
};
