// Sample source for the translation checker: each form a call may take.
// tt("注释里的") is inside a comment
/* tt("块注释里的") */
void sample(const QString &name, Obj &obj, Obj *ptr)
{
    auto a = tt("普通");
    auto b = ttArgs("第%s行", {name});
    auto c = tt(QStringLiteral("包装"));
    auto d = tt(u"后缀"_s);
    auto e = tt("拼" "接");
    auto f = tt("转义\"引号\"\n");
    auto g = tt(name);
    auto h = tt("前" + name);
    auto i = obj.tt("成员");
    auto j = ptr->tt("指针成员");
    auto k = tFix("固定");
    auto l = tt(
        "换行");
    const char *s = "tt(\"字符串里\")";
    auto r = tt(R"(原始"引")");
    auto u = tt(QString::fromUtf8("来自UTF8"));
    auto v = tt("\u4e2d");
    auto w = tt(name.isEmpty() ? QStringLiteral("甲") : u"乙"_s) + tt(name.size() > 1 ? "丙" : name);
    auto again = tt("普通");
}
QString tt(const QString &text);
