#pragma once

#include "print/template/print_row_editor_args.h"
#include "widgets/screen/info_page_state.h"

// The editor of one table row of a bill print template, opened by the template editor (1000 wide on
// the desktop).
class PrintEditTablePage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditTablePage";
    using Args = PrintRowEditorArgs;
    // Its width as a floating window on the desktop.
    static constexpr int kDesktopWidth = 1000;

    explicit PrintEditTablePage(const Args &args, QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    Args m_args;
};
