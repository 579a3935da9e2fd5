#pragma once

#include "print/template/print_row_editor_args.h"
#include "widgets/screen/info_page_state.h"

// The editor of one field row of a bill print template, opened by the template editor (844 wide on
// the desktop).
class PrintEditFieldPage : public InfoPageState
{
    Q_OBJECT
public:
    static constexpr QStringView routeName = u"PrintEditFieldPage";
    using Args = PrintRowEditorArgs;
    // Its width as a floating window on the desktop.
    static constexpr int kDesktopWidth = 844;

    explicit PrintEditFieldPage(const Args &args, QWidget *parent = nullptr);

protected:
    QWidget *title() override;
    QWidget *buildBody() override;

private:
    Args m_args;
};
