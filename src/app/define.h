/*
 * Gives the legacy login chain and packet layer their shared compile-time constants: a version
 * text, families of integer codes and the packet names. Being inline constexpr, they have one
 * definition across all the source files that include them and need no source file of their own.
 * The codes are plain ints and several families reuse the same small values, so the compiler does
 * not notice a constant taken from the wrong family; a number has a meaning only together with the
 * field it came from.
 */
#pragma once
// Constants of the `define` and `global` modules: client version, service ids, and the result
// codes, field types, login states and packet names of the older client framework that the legacy
// login chain and packet layer still use. They never change during a run.

#include <string_view>

namespace app {

inline constexpr std::string_view G_PVERSION = "1.0.0.1";

// Service ids (both modules define them with the same values).
inline constexpr int SERVICE_NONE = 0;
inline constexpr int SERVICE_CLIENT = 1;
// The ids run from 0 to 6 without a gap, with 0 standing for no service, so a zero-initialized id
// names none of them.
inline constexpr int SERVICE_REMOTESERVER = 2;
inline constexpr int SERVICE_ZONESERVER = 3;
inline constexpr int SERVICE_ACCOUNTSERVER = 4;
inline constexpr int SERVICE_WORLDSERVER = 5;
inline constexpr int SERVICE_GATESERVER = 6;

// Login kinds and agent codes.
inline constexpr int LOGIN_NORMOL = 0;
// These login kinds are a different family from the LOGIN_TYPE_ constants below, though the values
// overlap: LOGIN_ROBOT and LOGIN_TYPE_DIRECT are both 1.
inline constexpr int LOGIN_ROBOT = 1;
inline constexpr int AGENT_PUBLISHER = 0;
inline constexpr int AGENT_OTHER = 1;

// DBERR_NONE, NONE_ERROR and DBVersion are all 0, so using one in place of another compiles and
// compares equal; choose by meaning.
inline constexpr int DBERR_NONE = 0;
inline constexpr int NONE_ERROR = 0;
inline constexpr int DBVersion = 0;

// Result codes of the old game service.
inline constexpr int VERSION_ERROR = 1;
// The codes from here to UNKNOW_ERROR run on without a gap. They belong to the old service's
// protocol, so a value must not be shifted to make room for another.
inline constexpr int GAME_SERVER_INVALID = 2;
inline constexpr int GAME_UID_ERROR = 3;
inline constexpr int GAME_VCODE_ERROR = 4;
inline constexpr int GAME_LINE_FULL = 5;
inline constexpr int GAME_ZONE_NOFOUND = 6;
inline constexpr int GAME_WORLD_FULL = 7;
// The ACCOUNT_ prefix does not tell which service answered. This code and the next two are game
// service results (8 to 10), while ACCOUNT_ERROR, 36, comes from the account service.
inline constexpr int ACCOUNT_ID_ERROR = 8;
inline constexpr int ACCOUNT_IN_USEING = 9;
inline constexpr int ACCOUNT_FREEZE = 10;
inline constexpr int PLAYER_CREATE_FULL = 11;
inline constexpr int PLAYER_CREATE_PRECREATEFULL = 12;
inline constexpr int PLAYER_NOFOUND = 13;
inline constexpr int PLAYER_NAME_ERROR = 14;
inline constexpr int PLAYER_OLDPLAYER_BONUS_ERROR = 15;
inline constexpr int PLAYER_FIRSTLOGIN_BONUS_ERROR = 16;
inline constexpr int PLAYER_PUNISH = 17;
inline constexpr int PLAYER_STRUCT_ERROR = 18;
inline constexpr int PLAYER_DELETE_FAIL = 19;
inline constexpr int MAIL_HAVE_ITEM = 20;
inline constexpr int SEND_MAIL_GROUP_ERROR = 21;
inline constexpr int MAIL_RECEIVE_LEVEL_LIMIT = 22;
inline constexpr int STATUS_ERROR = 23;
inline constexpr int BLACK_LIST_ERROR = 24;
inline constexpr int MATRIX_CARD_PROTECT = 25;
inline constexpr int MATRIX_CARD_ERROR = 26;
inline constexpr int LOGIN_TYPE_ERROR = 27;
inline constexpr int TWEIBO_LOGIN_ERROR = 28;
inline constexpr int YY_LOGIN_ERROR = 29;
inline constexpr int YY_LOGIN_INSTALL = 30;
inline constexpr int YY_LOGIN_INIT_FAIL = 31;
inline constexpr int TRANSPORT_LEVEL_LIMIT = 32;
inline constexpr int TRANSPORT_SERVERGROUP_ERROR = 33;
// Not an upper bound for all errors: the account results follow from 35, so a test for codes up to
// this one covers the game service alone.
inline constexpr int UNKNOW_ERROR = 34;

// Results of the old account service, 35 to 53 in order.
inline constexpr int ACCOUNT_SERVER_INVALID = 35;
inline constexpr int ACCOUNT_ERROR = 36;
inline constexpr int ACCOUNT_INFO_ERROR = 37;
inline constexpr int ACCOUNT_PASSWORD_ERROR = 38;
inline constexpr int ACCOUNT_PARAM_ERROR = 39;
inline constexpr int ACCOUNT_TO_ACTIVATE = 40;
inline constexpr int ACCOUNT_IDCODE_INVALID = 41;
inline constexpr int ACCOUNT_IDCODE_USED = 42;
inline constexpr int ACCOUNT_IDCODE_TOO_OFTEN = 43;
inline constexpr int ACCOUNT_ONLINE_LIMIT = 44;
inline constexpr int ACCOUNT_SERVICE_INVALID = 45;
inline constexpr int ACCOUNT_REGISTER_FAILED = 46;
inline constexpr int ACCOUNT_SYSTEM_BUSY = 47;
inline constexpr int ACCOUNT_UNSPECIFIED_ERROR = 48;
// The game service has its own code for this, GAME_VCODE_ERROR with 4, so a handler that treats
// both alike must test for both.
inline constexpr int ACCOUNT_VCODE_ERROR = 49;
inline constexpr int ACCOUNT_DATABASE_ERROR = 50;
inline constexpr int ACCOUNT_EXISTS = 51;
inline constexpr int ACCOUNT_NOT_EXIST = 52;
inline constexpr int ACCOUNT_ACTIVATION_INFO = 53;

// These two carry on from the account results. From NONE_ERROR at 0 to SERVER_NOT_OPENED at 55 no
// result code repeats, so one switch can tell them all apart.
inline constexpr int ILLEGAL_GM = 54;
inline constexpr int SERVER_NOT_OPENED = 55;
// Keys of the legacy login texts.
inline constexpr int LOGIN_GATE_UID_NOT_MATCH = 200;
// A text key, not a result: the account service reports a missing account as ACCOUNT_NOT_EXIST,
// 52. Starting the keys at 200 keeps them clear of the result codes.
inline constexpr int LOGIN_ACCOUNT_NOT_EXIST = 201;
inline constexpr int LOGIN_PLAYER_NOT_EXIST = 202;

// Field types.
inline constexpr int DB_TYPE_INT = 0;
inline constexpr int DB_TYPE_CHAR = 1;
inline constexpr int DB_TYPE_FLOAT = 2;
inline constexpr int DB_TYPE_TIME = 3;
// Whole-number fields have two types that are not neighbours, 0 and 4, so a check for them must
// name both; a range would take in char, float and time as well.
inline constexpr int DB_TYPE_BIGINT = 4;

// Login types and states.
inline constexpr int LOGIN_TYPE_NORMAL = 0;
inline constexpr int LOGIN_TYPE_DIRECT = 1;
inline constexpr int LOGIN_STATUS_IDEL = 0;
inline constexpr int LOGIN_STATUS_QUEUE = 1;
inline constexpr int LOGIN_STATUS_LOGIN = 2;
inline constexpr int LOGIN_STATUS_IN_SELECT = 3;
// Test for this state by equality. Logout (5) and offline (6) have higher values, so a check for
// "at least in game" would hold for them too.
inline constexpr int LOGIN_STATUS_IN_GAME = 4;
inline constexpr int LOGIN_STATUS_LOGOUT = 5;
inline constexpr int LOGIN_STATUS_OFFLINE = 6;

// Both signals lie above all the other integer constants here, so neither can equal a result code
// or a text key.
inline constexpr int SIG_START_SERVER = 1001;
inline constexpr int SIG_STOP_SERVER = 1002;

// Packet names by direction: W_C_ world to client, C_W_ client to world, G_C_/C_G_ gate,
// A_C_/C_A_ account. The value is the packet's name as the legacy layer registers it.
inline constexpr std::string_view A_C_ACCOUNT_LOGIN_RESP = "account login resp";
inline constexpr std::string_view A_C_GENERATE_ACCOUNT_RESP = "generate account resp";
inline constexpr std::string_view A_C_REGISTER_ACCOUNT_RESP = "register account resp";
inline constexpr std::string_view C_A_GENERATE_ACCOUNT = "generate account";
inline constexpr std::string_view C_G_LOGIN = "gate login";
// A reply usually has the request's name with " resp" added, as "gate login" and "gate login resp"
// show, but not every packet keeps to this, so use the constant rather than building the name.
inline constexpr std::string_view G_C_LOGIN_RESP = "gate login resp";
inline constexpr std::string_view C_W_CARD_ADVANCE = "card advance";
inline constexpr std::string_view C_W_CARD_BETTER = "card better";
inline constexpr std::string_view C_W_CARD_GEN_AND_ARMY = "card gen and army";
inline constexpr std::string_view C_W_CARD_LEVEL_UP = "card level up";
inline constexpr std::string_view C_W_CARD_LOCK = "card lock";
inline constexpr std::string_view C_W_CARD_SELL = "card sell";
inline constexpr std::string_view C_W_CARD_SKILL_XILIAN = "card skill xilian";
// Some names begin with another packet's whole name, as this one does with "card skill xilian".
// Compare complete names; a prefix match would confuse the two.
inline constexpr std::string_view C_W_CARD_SKILL_XILIAN_SAVE = "card skill xilian save";
inline constexpr std::string_view C_W_CARD_STRENGTH = "card strength";
inline constexpr std::string_view C_W_CARD_SWALLOW = "card swallow";
inline constexpr std::string_view C_W_CARD_SWALLOW_RESET = "card swallow reset";
inline constexpr std::string_view C_W_CARD_XILIAN = "card xilian";
inline constexpr std::string_view C_W_CARD_XILIAN_SAVE = "card xilian save";
inline constexpr std::string_view C_W_CAST_SPELL = "cast spell";
inline constexpr std::string_view C_W_COMBAT_RANK_EVENT = "combat rank event";
inline constexpr std::string_view C_W_COMBAT_RESET_EVENT = "combat reset event";
inline constexpr std::string_view C_W_CREATE_PLAYER = "create player";
inline constexpr std::string_view C_W_DELETE_PLAYER = "delete player";
inline constexpr std::string_view C_W_GET_PLAYER_LIST = "get player list";
inline constexpr std::string_view C_W_ITEM_ADVANCE = "item advance";
inline constexpr std::string_view C_W_ITEM_CULLING = "item culling";
inline constexpr std::string_view C_W_ITEM_LOCK_EVENT = "item lock event";
inline constexpr std::string_view C_W_ITEM_SELL = "item sell";
inline constexpr std::string_view C_W_ITEM_STRENGTH = "item strength";
inline constexpr std::string_view C_W_PLAYER_AUTONAME = "player autoname";
inline constexpr std::string_view C_W_PLAYER_LOGIN = "player login";
inline constexpr std::string_view C_W_QUERY_PLAYERLIST_INFO = "query playerlist info";
// The direction is given by the prefix, not by the ending: this name ends in "resp" and is still
// sent from client to world.
inline constexpr std::string_view C_W_QUERY_PLAYERLIST_INFO_RESP = "query playerlist info resp";
inline constexpr std::string_view C_W_SEND_PLAYER_CARD_EXTRACT_REQUEST = "send player card extract request";
inline constexpr std::string_view W_C_CARD_INFO_EVENT = "card info event";
inline constexpr std::string_view W_C_CARD_SKILL_XILIAN_INFO = "card skill xilian info";
inline constexpr std::string_view W_C_CARD_UNIT_LIST = "card unit list";
inline constexpr std::string_view W_C_CARD_XILIAN_INFO = "card xilian info";
// The words stand in another order than in the constant's name, so the text cannot be derived from
// the identifier.
inline constexpr std::string_view W_C_CHOUKA_SET_CD_RESP = "set chouka cd resp";
inline constexpr std::string_view W_C_COMBAT_DELE_EVENT = "combat dele event";
// The text has a " resp" that the constant's name lacks. It keeps this packet distinct from
// C_W_COMBAT_RESET_EVENT, whose text is "combat reset event".
inline constexpr std::string_view W_C_COMBAT_RESET_EVENT = "combat reset event resp";
inline constexpr std::string_view W_C_CREATE_PLAYER_RESP = "create player resp";
inline constexpr std::string_view W_C_DELETE_PLAYER_RESP = "delete player resp";
inline constexpr std::string_view W_C_ELITEMAP_INFO_EVENT = "elitemap info event";
inline constexpr std::string_view W_C_ELITEMAP_UNIT_LIST = "elitemap unit list";
inline constexpr std::string_view W_C_GET_PLAYER_LIST_RESP = "get player list resp";
inline constexpr std::string_view W_C_ITEM_INFO_RESP = "item info resp";
inline constexpr std::string_view W_C_ITEM_UNIT_LIST = "item unit list";
inline constexpr std::string_view W_C_PLAYER_AUTONAME_RESP = "player autoname resp";
inline constexpr std::string_view W_C_PLAYER_LOGIN_RESP = "player login resp";
inline constexpr std::string_view W_C_PROCESS_APPLY_PARTY_INFO_RESP = "process apply party info resp";
inline constexpr std::string_view W_C_SERVER_EVENT = "server event";
inline constexpr std::string_view W_C_STRING_CODE = "string code";

} // namespace app
