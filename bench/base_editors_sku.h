#pragma once

// SKU group editor: keystrokes among 10 and among 1,000 values. Each iteration types a letter
// into a value field in the middle of the group and takes it back, and lets the page handle
// what the keys caused (a repaint of the field). An edit touches only its own field, so the
// cost may not grow with the group: target at most 1.5 times.

#include "ratio_reporter.h"

#include "pages/base/sku/sku_info_page.h"
#include "widgets/editor/text_editor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

#include <map>
#include <memory>

namespace sku_bench {

inline std::unique_ptr<SkuInfoPage> makeEditor(int values)
{
    SkuInfoPage::Args args;
    args.action = InfoAction::EDIT;
    args.typeId = 2;
    args.typeName = QStringLiteral("颜色");
    args.group.groupId = 1;
    args.group.groupName = QStringLiteral("常用");
    for (int i = 0; i < values; ++i) {
        SkuGroupDataSkuList v;
        v.id = i + 1;
        v.name = QStringLiteral("颜色%1").arg(i + 1);
        args.group.skuList << v;
    }
    auto page = std::make_unique<SkuInfoPage>(args);
    page->resize(460, 640);
    page->show();
    for (int i = 0; i < 50 && !page->valueField(values - 1); ++i)
        QApplication::processEvents();
    QApplication::processEvents();
    return page;
}

// One editor per size, made once: building 1,000 fields is not what is measured. They live
// until the program ends, after the application, so they are never deleted.
inline SkuInfoPage *editorOf(int values)
{
    static std::map<int, SkuInfoPage *> editors;
    SkuInfoPage *&page = editors[values];
    if (!page)
        page = makeEditor(values).release();
    return page;
}

inline void key(QWidget *field, int k, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(field, &press);
    QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
    QApplication::sendEvent(field, &release);
}

inline void BM_SkuEditorKeystroke(benchmark::State &state)
{
    const int values = int(state.range(0));
    SkuInfoPage *page = editorOf(values);
    TextEditor *editor = page->valueField(values / 2);
    if (!editor) {
        state.SkipWithError("the editor built no fields");
        return;
    }
    QWidget *field = editor->field();
    // The field in view in both, so both repaint what they show.
    page->scrollController->scrollArea()->ensureWidgetVisible(editor);
    QApplication::processEvents();
    field->setFocus();
    QApplication::processEvents();
    // The focus selected the whole text; typing goes on at its end.
    key(field, Qt::Key_End, QString());
    const QString before = editor->text();
    key(field, Qt::Key_A, QStringLiteral("a"));
    if (editor->text() != before + u'a' || page->fields().value(values / 2).text != before + u'a') {
        state.SkipWithError("the keys did not reach the field");
        return;
    }
    key(field, Qt::Key_Backspace, QString());
    for (auto _ : state) {
        key(field, Qt::Key_A, QStringLiteral("a"));
        key(field, Qt::Key_Backspace, QString());
        QApplication::processEvents();
    }
}

} // namespace sku_bench

BENCHMARK(sku_bench::BM_SkuEditorKeystroke)->Arg(10)->Arg(1000)->Unit(benchmark::kMicrosecond);

inline void prepareSkuEditorBench()
{
}

inline void skuEditorRatios(RatioReporter &reporter)
{
    reporter.ratio("SKU group editor", "a keystroke among 1,000 values / among 10",
                   "sku_bench::BM_SkuEditorKeystroke/1000", "sku_bench::BM_SkuEditorKeystroke/10", 1.5);
}
