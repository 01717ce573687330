/*
 * Supplies message texts by numeric code through two separate tables. formatStrModule fills the
 * application's string-code state with texts and hooks when it is loaded, while the login texts
 * sit in a constant table that loginErrorText searches. loginErrorInforTableModule only publishes
 * that search as an entry point, so both ways of asking give the same answer.
 */
#include "legacy/net/format_strs.h"

#include <map>

#include "app/application.h"
#include "app/define.h"
#include "app/entry_points.h"
#include "app/old_login_chain.h"

namespace legacy {

namespace {

// The login error texts by the connection layer's result codes (1 to 55) and the three
// constants of the gate and role logins.
const std::map<int, std::string_view>& loginErrorTable()
{
    // Built on the first call and shared afterwards. The views point at string literals, so they
    // stay valid for the whole run. Keys must be unique: a map built from a list keeps the first
    // of two equal keys and silently drops the other, which matters here because some keys are
    // named constants among plain numbers.
    static const std::map<int, std::string_view> table{
        {1, "版本号错误"},
        {2, "选择的服务器不可用"},
        {3, "会话过期(UID不符合)"},
        {4, "验证码不正确"},
        {5, "线路已满"},
        {6, "地图未找到(地图为开或者服务器为配置此地图)"},
        {7, "服务器达到最大承载人数"},
        {8, "登录帐号错误(游戏内帐号错误)"},
        {9, "帐号在其他地方已登陆;提醒玩家过一会登陆。"},
        {10, "帐号被冻结"},
        {11, "角色建满"},
        {12, "预创建已满"},
        {13, "帐号未登录或者角色不存在"},
        {14, "名字错误"},
        {15, "老玩家登录奖励错误"},
        {16, "新机器首次登陆奖励错误"},
        {17, "登陆验证码输入错误3次，5分钟内不能登陆"},
        {18, "玩家角色异常或者转换失败"},
        {19, "30级以前玩家未满足删除条件"},
        {20, "邮件有物品无法删除"},
        {21, "发邮件给非跨服服务器"},
        {22, "邮件接收方等级未满16"},
        {23, "游戏状态错误"},
        {24, "黑名单错误"},
        {25, "密保卡保护"},
        {26, "密保卡输入错误"},
        {app::LOGIN_TYPE_ERROR, "非普通方式的登录须经帐号服务验证"},
        {28, "腾讯微博登陆失败"},
        {29, "YY登陆失败"},
        {30, "yy登陆，但是未安装yy"},
        {31, "yy登陆初始化失败"},
        {32, "传送不同服务器等级限制"},
        {33, "不能传送至不同组服务器"},
        {34, "未知错误"},
        {35, "大区错误"},
        {36, "登录帐号名非法"},
        {37, "获取帐号信息错误"},
        {38, "登录密码错误"},
        {39, "参数错误"},
        {40, "帐号已激活"},
        {41, "身份证不正确"},
        {42, "身份证已使用"},
        {43, "身份证使用超过限制次数"},
        {44, "防沉迷"},
        {45, "服务不可用"},
        {46, "注册失败"},
        {47, "系统繁忙"},
        {48, "其他错误"},
        {49, "验证码错误"},
        {app::ACCOUNT_DATABASE_ERROR, "帐号服务数据库错误"},
        {51, "帐号已经存在"},
        {52, "帐号不存在"},
        {53, "反向激活信息"},
        {54, "数据库中未匹配到登陆的gm帐号的ip和mac地址"},
        {app::SERVER_NOT_OPENED, "服务器未开放"},
        {app::LOGIN_GATE_UID_NOT_MATCH, "账号UID不匹配"},
        {app::LOGIN_ACCOUNT_NOT_EXIST, "玩家登陆账号不存在"},
        {app::LOGIN_PLAYER_NOT_EXIST, "玩家登陆玩家不存在"},
    };
    return table;
}

} // namespace

std::string loginErrorText(int code)
{
    const auto& table = loginErrorTable();
    const auto it = table.find(code);
    // An unknown code gives an empty string rather than an error, so a caller that wants a
    // fallback message must test for empty. The text is returned as a copy.
    return it != table.end() ? std::string(it->second) : std::string();
}

void formatStrModule(app::App& app)
{
    auto& t = app.makeState<app::FormatStrTables>();
    // None of these codes is given a text further down. They stay in the table with an empty
    // string, so a lookup finds them, unlike a code that was not entered.
    for (const int code : {0, 999, 1499, 1500, 2999, 3000, 3999, 4000, 4999, 5999, 6000, 6999}) {
        t.formatStrs[code] = "";
    }
    // The placeholders expect a number first and a string second; whoever formats this text must
    // pass the values in that order.
    t.formatStrs[1] = "欢迎光临[%d] [%s]";
    t.formatStrs[2] = "未知错误";
    t.formatStrs[500] = "设置阵容失败";
    t.formatStrs[501] = "该卡牌已经在阵容中了";
    t.formatStrs[502] = "设置阵容位置失败";
    t.formatStrs[503] = "装备失败";
    t.formatStrs[1000] = "请先设置您的阵容";
    t.formatStrs[1001] = "地图信息错误";
    t.formatStrs[1002] = "掷骰子错误";
    t.formatStrs[1003] = "复活卡牌数据错误";
    t.formatStrs[5000] = "战斗数据错误";
    // These are the four line-up and equipment failures given texts above. Each hook does nothing
    // but is a real callable, so code that finds one can call it.
    for (const int code : {500, 501, 502, 503}) {
        t.formatStrsCallback[code] = [] {};
    }
}

void loginErrorInforTableModule(app::App& app)
{
    // The lambda captures nothing and so depends on no object's lifetime; the login table is built
    // at the first lookup, not at load.
    app.entries().define<LoginErrorInfor>([](int code) { return loginErrorText(code); });
}

} // namespace legacy
