#pragma once
// `gui_cardPiece`: the card-piece pop-up over the card list (`bagScene`, slot 8; layout
// "Gui_cardPiece_details", stage cells "Gui_cardpiece_guanqia_cell"): the card a held piece kind
// makes, its description, the held count against the count one card takes, and where the piece is
// won (a list of stages or one text). It composes the card (8003, answered by the card list's
// handler 3) and leads to a listed stage. The card list opens it only in its piece mode, which no
// caller passes.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/request.h"
#include "data/card_piece_view.h"
#include "data/mission_records.h"
#include "data/player_store.h"
#include "data/record.h"
#include "host/engine/node.h"
#include "screens/campaign/campaign_entries.h"
#include "screens/campaign/chapter_lists.h"

namespace app {
class App;
}

namespace legacy {

inline constexpr std::string_view kCardPieceModule = "gui_cardPiece";
inline constexpr std::string_view kPieceDetailsLayout = "Gui_cardPiece_details";
inline constexpr std::string_view kPieceStageCellLayout = "Gui_cardpiece_guanqia_cell";
inline constexpr int kPieceSlot = 8;
inline constexpr double kPieceStageCellHeight = 47;
inline constexpr double kPieceStageListWidth = 240;

// Members of the two layouts.
inline constexpr std::string_view kPieceCaption = "lblTitle";
inline constexpr std::string_view kPieceDesc = "lblDesc";
inline constexpr std::string_view kPieceFrame = "imgFrame";
inline constexpr std::string_view kPieceIcon = "imgIcon";
inline constexpr std::string_view kPieceCount = "lblCount";
inline constexpr std::string_view kPieceWhere = "svWhere";
inline constexpr std::string_view kPieceWhereText = "lblWhere";
inline constexpr std::string_view kPieceDetailsMembers[] = {kPieceCaption, kPieceDesc,  kPieceFrame,
                                                            kPieceIcon,    kPieceCount, kPieceWhere};
inline constexpr std::string_view kPieceStageName = "lblStage";
inline constexpr std::string_view kPieceStageButton = "btnStage";
inline constexpr std::string_view kPieceStageCellMembers[] = {kPieceStageName, kPieceStageButton};

inline constexpr std::string_view kPieceBackHandler = "TTcardDetailCallBack_goback";
inline constexpr std::string_view kPieceComposeHandler = "TTcardDetailCallBack_compound";
inline constexpr std::string_view kPieceStageHandler = "TTmenuCallBack_goToGuanQia";
inline constexpr std::string_view kPieceDetailsHandlers[] = {kPieceBackHandler, kPieceComposeHandler};
inline constexpr std::string_view kPieceStageCellHandlers[] = {kPieceStageHandler};

// 8004 and 8005: the player's stage progress, asked before a piece of type 1 or 2 shows.
struct GetPieceMissionInfo {
    static constexpr app::RequestCode code{kPieceSlot, 4};
    using Reply = app::MapInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getInfo"); }
};
struct GetPieceEssenceInfo {
    static constexpr app::RequestCode code{kPieceSlot, 5};
    using Reply = app::EssenceInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getEssenceInfo"); }
};
// The activity stages of a reply to 8006 (no request of the game carries that code).
struct PieceActivityInfo {
    static constexpr std::string_view kJsonName = "pieceActivityInfo";
    std::vector<app::ActivityRow> missionActivityInfo;
    nlohmann::json extra = nlohmann::json::object();
    template <class Self, class V>
    static void visit(Self& s, V& v)
    {
        v("missionActivityInfo", s.missionActivityInfo);
    }
};
struct GetPieceActivityInfo {
    static constexpr app::RequestCode code{kPieceSlot, 6};
    using Reply = PieceActivityInfo;
    app::GameCall call() const { return app::GameCall::of("Mission", "getActivityInfo"); }
};
// 8003: one card composed from its pieces, by the card's code; the card list's handler 3 answers.
struct ComposePieceByCard {
    static constexpr app::RequestCode code{kPieceSlot, 3};
    using Reply = data::WithStore<data::HeldCardPieceList>;
    long long cardCode = 0;
    app::GameCall call() const
    {
        return app::GameCall::of("Card", "pieceCompose", app::Params().number("cardCode", cardCode));
    }
};

// Handler 6's table of activity stages, by group key.
using PieceActivityGroups = std::map<std::string, std::vector<app::ActivityEntry>>;

// `gui_cardPieceTable`, and the progress the reply handlers keep (`missionInfo`,
// `missionEssenceInfo` and `missionActivityInfo` of the card list's data, which only this pop-up
// reads).
struct GuiCardPieceTable {
    host::WeakNodePtr detailLayer;
    std::optional<data::FragmentView> cardPieceData;
};
struct CardPieceState {
    std::optional<data::FragmentView> entry; // the record passed to the entry
    std::optional<long long> missionInfo;
    std::optional<std::vector<data::EssenceRecord>> missionEssenceInfo;
    std::vector<app::ActivityRow> missionActivityInfo;
    PieceActivityGroups gkAListProp;
};

// One stage cell: its code and the name it shows.
struct PieceStage {
    long long code = 0;
    std::string name;
};
// The stages of a `CardPiece` row: the codes of `missionid` (none when it is no JSON array of whole
// numbers), each with the name of `missionesc` in the same place ("" past the last name).
std::vector<PieceStage> pieceStages(const data::Record& row);
// The count label: "held/needed".
std::string pieceCountText(long long held, long long needed);
// Handler 6's table: rows grouped by the decimal text of floor(code / 100), reply order kept.
PieceActivityGroups groupActivityStages(const data::Repository& repository, const std::vector<app::ActivityRow>& rows);

void guiCardPieceModule(app::App& app);
// `gui_cardPiece_request`: keeps the record, asks what its type needs or opens at once.
void gui_cardPiece_request(app::App& app, const data::FragmentView& piece);
// `gui_cardPiece_init`: builds and shows the pop-up for a record.
void gui_cardPiece_init(app::App& app, const data::FragmentView& piece);
GuiCardPieceTable& cardPieceTable(app::App& app);
CardPieceState& cardPieceState(app::App& app);

} // namespace legacy
