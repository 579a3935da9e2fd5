/*
 * Pins the login decisions by direct calls with fixed inputs and no fixture: which passwords pass,
 * whether an account text is a phone number, an e-mail address or neither, and how a result code
 * is read. The account lookup's result goes through modeOf to an AccountMode, which modeButtonText
 * turns into the button's text.
 */
#include "model/login_rules.h"

#include <gtest/gtest.h>

using namespace LoginRules;

TEST(LoginRules, PasswordRuleIsSearchedNotAnchored)
{
    // Other characters count towards the length: "密码a1bc" passes with four ASCII characters, while
    // "abc12" fails with five.
    const struct
    {
        const char *text;
        bool ok;
    } rows[] = {
        {"abc123", true},    {"1a2b3c4d5e6f7g8h9i0jklmno", true}, // 25 characters
        {"abcdef", false},   {"123456", false},
        {"abc12", false},    {"", false},
        {"  ab 12  ", true}, {"密码a1bc", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(passwordOk(QString::fromUtf8(row.text)), row.ok);
    }
}

TEST(LoginRules, AccountKindsAndWaits)
{
    EXPECT_EQ(accountKind("13912345678"), AccountKind::Phone);
    EXPECT_EQ(accountKind("12912345678"), AccountKind::None); // second digit below 3
    EXPECT_EQ(accountKind("1391234567"), AccountKind::None);
    EXPECT_EQ(accountKind("a.b-c@shop.example.cn"), AccountKind::Email);
    EXPECT_EQ(accountKind("a@b"), AccountKind::None);
    EXPECT_EQ(codeWaitSeconds(AccountKind::Phone), 60);
    EXPECT_EQ(codeWaitSeconds(AccountKind::Email), 120);
}

TEST(LoginRules, ModeFromTheAccountAnswer)
{
    // A record left at its defaults gives Register, while std::nullopt, no record at all, gives
    // Unknown.
    SearchCodeData none;
    SearchCodeData withPassword;
    withPassword.id = 4;
    withPassword.setPassword = true;
    SearchCodeData without = withPassword;
    without.setPassword = false;
    // Only an explicit true leads to the password login; an unset flag is handled like false.
    SearchCodeData unsaid = withPassword;
    unsaid.setPassword.reset();

    EXPECT_EQ(modeOf(std::nullopt), AccountMode::Unknown);
    EXPECT_EQ(modeOf(none), AccountMode::Register);
    EXPECT_EQ(modeOf(withPassword), AccountMode::PasswordLogin);
    EXPECT_EQ(modeOf(without), AccountMode::CodeLogin);
    EXPECT_EQ(modeOf(unsaid), AccountMode::CodeLogin);
    EXPECT_EQ(modeButtonText(AccountMode::Unknown), QStringLiteral("注册 / 登录"));
    EXPECT_EQ(modeButtonText(AccountMode::Register), QStringLiteral("注册新用户"));
    EXPECT_EQ(modeButtonText(AccountMode::CodeLogin), QStringLiteral("获取验证码登录"));
    EXPECT_EQ(modeButtonText(AccountMode::PasswordLogin), QStringLiteral("登录"));
}

TEST(LoginRules, CodeVerdicts)
{
    EXPECT_EQ(codeVerdictOf(0), CodeVerdict::Right);
    EXPECT_EQ(codeVerdictOf(-1), CodeVerdict::Expired);
    EXPECT_EQ(codeVerdictOf(-2), CodeVerdict::Wrong);
    // Unlisted codes and a missing code share one verdict, so none of them passes as expired or
    // wrong.
    EXPECT_EQ(codeVerdictOf(-4), CodeVerdict::Other);
    EXPECT_EQ(codeVerdictOf(-1002), CodeVerdict::Other);
    EXPECT_EQ(codeVerdictOf(std::nullopt), CodeVerdict::Other);
    EXPECT_FALSE(codeComplete("123"));
    EXPECT_TRUE(codeComplete("1234"));
}
