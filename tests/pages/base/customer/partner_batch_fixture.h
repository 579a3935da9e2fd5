#pragma once

#include "entity/base/pub_select_item.h"
#include "pages/base/customer/info_label_page.h"
#include "pages/route_screen_fixture.h"
#include "util/qstring_print.h"
#include "util/time_utils.h"
#include "widgets/check/check_box_list.h"
#include "widgets/check/ex_check_box.h"
#include "widgets/editor/click_item.h"
#include "widgets/editor/item_editor.h"
#include "widgets/editor/text_editor.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QTableView>

#include <memory>

// A batch page of the partner lists floating over a desktop window, opened typed as the lists open
// it, for a user who may change partners; the stand-in answers both batch paths.
class PartnerBatchFixture : public RouteScreenFixture
{
protected:
    void SetUp() override
    {
        RouteScreenFixture::SetUp();
        TimeUtils::init(); // the birthday format follows the firm's date format
        Firm::data.modifyTp = true;
        for (const char *path : {"base/customer/batch_edit", "base/supplier/batch_edit"})
            server.onJson("POST", QString::fromLatin1(path), ok());
        // The label page loads the catalogue when it opens.
        server.onJson("GET", "base/customer/label_group",
                      Json{{"retCode", 0},
                           {"data", Json::array({Json{{"type_name", "客户类型"},
                                                      {"label_list", Json::array({Json{{"id", 7}, {"name", "批发"}},
                                                                                  Json{{"id", 9}, {"name", "VIP"}}})}}})}});
    }

    template <class Page> Page *open(typename Page::Args args)
    {
        Page *page =
            RouteScreenFixture::open<Page>(std::move(args), [](Page *) { return true; }, {.height = 660, .width = 520});
        settle();
        return page;
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    // The body of the last request to path, in the program's JSON text; empty when none was sent.
    QString lastBody(const QString &path) const
    {
        const auto sent = server.requestsTo(path);
        return sent.isEmpty() ? QString() : QString::fromStdString(writeJsonText(sent.last().bodyJson()));
    }

    // Saves with the button and waits for one more request to path.
    void saveAndWait(QWidget *button, const QString &path)
    {
        const auto before = server.requestsTo(path).size();
        click(button);
        EXPECT_EVENTUALLY(server.requestsTo(path).size() == before + 1);
        settle();
    }

    void choose(const QString &checkList, int index)
    {
        auto *list = visible<CheckBoxList>(checkList);
        ASSERT_NE(list, nullptr);
        QTest::mouseClick(list->item(index)->box(), Qt::LeftButton);
        settle();
    }

    void retype(const QString &itemEditor, const QString &text)
    {
        auto *item = visible<ItemEditor>(itemEditor);
        ASSERT_NE(item, nullptr) << itemEditor.toStdString();
        QWidget *field = item->editor()->field();
        click(field);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(field, Qt::Key_Backspace);
        typeText(field, text);
        settle();
    }

    // Taps the labels row, waits for the label page and leaves it with picked (none: without a
    // choice, as its back button does).
    void answerLabelPage(const QString &row, std::optional<QList<PubSelectItem>> picked)
    {
        auto *item = visible<ClickItem>(row);
        ASSERT_NE(item, nullptr);
        click(item->valueArea()); // a labelled row reacts on its value area
        InfoLabelPage *page = nullptr;
        EXPECT_EVENTUALLY((page = qobject_cast<InfoLabelPage *>(Routes::inst().navigatorKey()->top())) != nullptr);
        ASSERT_NE(page, nullptr);
        Routes::inst().back(picked ? QVariant::fromValue(*picked) : QVariant());
        EXPECT_EVENTUALLY(qobject_cast<InfoLabelPage *>(Routes::inst().navigatorKey()->top()) == nullptr);
        settle();
    }

    static PubSelectItem item(qint64 id, const char *name)
    {
        PubSelectItem i;
        i.id = id;
        i.name = QString::fromUtf8(name);
        return i;
    }

    // The names on the label chips shown.
    QStringList chipNames() const
    {
        QStringList out;
        for (QWidget *chip : shown<QWidget>(QStringLiteral("batchLabelChip")))
            for (QLabel *l : chip->findChildren<QLabel *>())
                out << l->text();
        return out;
    }
};
