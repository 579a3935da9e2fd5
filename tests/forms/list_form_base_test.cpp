/*
 * Checks that guardedLoader fits form loaders with four different parameter lists to the one
 * FormGridLoader call, and that the result no longer reaches a form that was deleted. rowsOf calls
 * each loader with the same page, size and sort, while LoaderForm notes in asked what arrived and
 * counts the calls in s_calls.
 */
#include "forms/list_form_base.h"

#include <QCoro/QCoroTask>

#include <gtest/gtest.h>

namespace {

// A form whose page loaders record what they were asked.
class LoaderForm : public ListFormBase
{
public:
    LoaderForm() : ListFormBase(Setup{.prefix = QStringLiteral("loader")}) {}

    using ListFormBase::guardedLoader;

    // An empty optional means the loader does not take that value, so comparing two of these also
    // covers what was left out.
    struct Asked
    {
        int page = 0;
        std::optional<int> pageSize;
        std::optional<QString> sort;
        std::optional<bool> ascending;
        bool operator==(const Asked &) const = default;
    };
    std::optional<Asked> asked;
    // Being static, it can still be read after the form is deleted. It keeps running across the
    // cases, so a test compares it with a value noted earlier.
    static inline int s_calls = 0; // of every form's loaders

    QCoro::Task<FormGridPage> all(int page, int pageSize, std::optional<QString> sort, std::optional<bool> ascending)
    {
        ++s_calls;
        asked = Asked{page, pageSize, std::move(sort), ascending};
        // The page number travels back in the row, which shows that the form's own result is what
        // the caller gets.
        co_return FormGridPage(QList<Json>{Json{{"page", page}}});
    }
    QCoro::Task<FormGridPage> sorted(int page, std::optional<QString> sort, std::optional<bool> ascending)
    {
        ++s_calls;
        asked = Asked{page, std::nullopt, std::move(sort), ascending};
        co_return FormGridPage(QList<Json>{Json{{"page", page}}});
    }
    QCoro::Task<FormGridPage> sized(int page, int pageSize)
    {
        ++s_calls;
        asked = Asked{page, pageSize, std::nullopt, std::nullopt};
        co_return FormGridPage(QList<Json>{Json{{"page", page}}});
    }
    QCoro::Task<FormGridPage> paged(int page)
    {
        ++s_calls;
        asked = Asked{page, std::nullopt, std::nullopt, std::nullopt};
        co_return FormGridPage(QList<Json>{Json{{"page", page}}});
    }

protected:
    void setUpGrid(FormGrid::Params &) override {}
};

QList<Json> rowsOf(const FormGridLoader &load)
{
    std::optional<FormGridPage> page;
    // The lambda captures by reference, which works because waitFor blocks until the coroutine has
    // finished, while page, load and the lambda still exist.
    QCoro::waitFor([&]() -> QCoro::Task<void> { page = co_await load(3, 40, QStringLiteral("qty"), false); }());
    EXPECT_TRUE(page && page->ok());
    // A failed page gives the same empty list as a page without rows; the expectation above is
    // what tells them apart.
    return page && *page ? **page : QList<Json>();
}

} // namespace

// The loader passes what the form's own loader takes of the page, the page size and the sort, and
// gives an empty page without asking once the form went.
TEST(ListFormBaseTest, GuardedLoaderPassesWhatTheFormTakesWhileItLives)
{
    using Asked = LoaderForm::Asked;
    struct Case
    {
        const char *name;
        // The lambdas capture nothing, so they convert to this plain function pointer.
        FormGridLoader (*loader)(LoaderForm *);
        Asked asked;
    };
    const Case cases[] = {
        {"all", [](LoaderForm *f) { return LoaderForm::guardedLoader(f, &LoaderForm::all); },
         Asked{3, 40, QStringLiteral("qty"), false}},
        {"sorted", [](LoaderForm *f) { return LoaderForm::guardedLoader(f, &LoaderForm::sorted); },
         Asked{3, std::nullopt, QStringLiteral("qty"), false}},
        {"sized", [](LoaderForm *f) { return LoaderForm::guardedLoader(f, &LoaderForm::sized); },
         Asked{3, 40, std::nullopt, std::nullopt}},
        {"paged", [](LoaderForm *f) { return LoaderForm::guardedLoader(f, &LoaderForm::paged); },
         Asked{3, std::nullopt, std::nullopt, std::nullopt}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *form = new LoaderForm;
        const FormGridLoader load = c.loader(form);
        EXPECT_EQ(rowsOf(load), (QList<Json>{Json{{"page", 3}}}));
        EXPECT_EQ(form->asked, c.asked);

        // Made while the form lives but called after the delete. An empty result alone would not
        // prove that the form's loader stayed untouched, so the call count is compared too.
        const FormGridLoader gone = c.loader(form);
        delete form;
        const int calls = LoaderForm::s_calls;
        EXPECT_TRUE(rowsOf(gone).isEmpty());
        EXPECT_EQ(LoaderForm::s_calls, calls);
    }
}
