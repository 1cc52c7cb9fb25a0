/*
 * Holds the fixed list of rig types, in the order the rig interface window shows them, and looks a
 * row up by its name. Each row is one RigModel aggregate: its click defaults, its query strings,
 * the command set it is driven with, its pauses before a set-frequency command and its port
 * handshaking and bytes. The window and the session only read the rows, through rigModels() for
 * the whole list or findRigModel() for one name.
 */
#include "radio/rig_models.h"

#include "radio/icom_family.h"
#include "radio/kenwood_family.h"
#include "radio/other_rig.h"
#include "radio/tentec_family.h"
#include "radio/yaesu_family.h"

namespace radio {

namespace {

// Rows whose family is null wait for their command set; they can be chosen,
// and their replies are shown, but nothing is sent or read into frequency
// and mode.
const std::array<RigModel, RigModelCount>& table()
{
    // Built once, on the first call, as a function-local static. Each row's values follow
    // RigModel's field order by position, so a new field means editing every row. A twentieth row
    // will not compile until RigModelCount is raised to match.
    static const std::array<RigModel, RigModelCount> models{{
        {"None", nullptr, 0, 0, 0, "", "", false, false, IcomNote::Never, nullptr, {0, 0}, false, "", ""},
        {"Elecraft", "4800", 'N', '8', '2', "FA;", "MD;", false, false, IcomNote::Never, &kenwood::elecraft(),
         {205, 1000}, false, "", ""},
        {"Icom", "1200", 'N', '8', '1', "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, false,
         IcomNote::WhenPickedOrLoaded, &icom::icom(), {140, 0}, false, "", ""},
        {"Icom 735", "1200", 'N', '8', '1', "FE FE 64 E0 03 FD", "FE FE 64 E0 04 FD", true, false,
         IcomNote::WhenPicked, &icom::icom735(), {140, 0}, false, "", ""},
        {"Kenwood", "4800", 'N', '8', '2', "FA;", "MD;", false, false, IcomNote::Never, &kenwood::kenwood(),
         {205, 0}, false, "", ""},
        {"Kenwood 2", "4800", 'N', '8', '2', "IF;", "", false, false, IcomNote::Never, &kenwood::kenwood2(),
         {205, 0}, false, "", ""},
        {"Ten Tec Omni VI", "1200", 'N', '8', '1', "FE FE 04 E0 03 FD", "FE FE 04 E0 04 FD", true, false,
         IcomNote::Never, &icom::omniVI(), {140, 220}, false, "", ""},
        {"Ten Tec Orion", "56000", 'N', '8', '1', "?AF", "?RMM", false, false, IcomNote::Never, &tentec::orion(),
         {205, 0}, true, "580D", ""},
        {"Ten Tec Fnt Pnl", "56000", 'N', '8', '1', "3F 41 0D", "3F 4D 0D", true, false, IcomNote::Never,
         &tentec::frontPanel(), {205, 0}, true, "", ""},
        {"Ten Tec Pegasus", nullptr, 0, 0, 0, "", "", false, false, IcomNote::Never, &tentec::pegasus(), {205, 0},
         false, "", ""},
        {"Yaesu", "4800", 'N', '8', '2', "00 00 00 00 03", "", true, false, IcomNote::Never, &yaesu::yaesu(),
         {205, 0}, false, "0000000000", "0000000080"},
        {"Yaesu 757 GX II", "4800", 'N', '8', '2', "00 00 00 00 10", "", true, false, IcomNote::Never,
         &yaesu::yaesu757(), {205, 0}, false, "0000000000", "0000000080"},
        {"Yaesu 890", "4800", 'N', '8', '2', "00 00 00 02 10", "", true, false, IcomNote::Never, &yaesu::yaesu890(),
         {205, 0}, false, "0000000000", "0000000080"},
        {"Yaesu 920", "4800", 'N', '8', '2', "00 00 00 02 10", "", true, false, IcomNote::Never, &yaesu::yaesu920(),
         {205, 0}, false, "0000000000", "0000000080"},
        {"Yaesu 990", "4800", 'N', '8', '2', "00 00 00 02 10", "", true, false, IcomNote::Never, &yaesu::yaesu990(),
         {205, 0}, false, "0000000000", "0000000080"},
        {"Yaesu 1000 D", "4800", 'N', '8', '2', "00 00 00 02 10", "", true, false, IcomNote::Never,
         &yaesu::yaesu990(), {205, 0}, false, "0000000000", "0000000080"},
        {"Yaesu 1000", "4800", 'N', '8', '2', "00 00 00 02 10", "", true, false, IcomNote::Never,
         &yaesu::yaesu1000(), {10, 0}, false, "0000000000", "0000000080"},
        {"Yaesu FTdx9000", "4800", 0, 0, 0, "FA;", "MD0;", false, false, IcomNote::Never, &kenwood::ftdx9000(),
         {205, 0}, false, "", ""},
        {"Other", nullptr, 0, 0, 0, "", "", false, true, IcomNote::Never, &operatorStrings(), {0, 0}, false,
         "", ""},
    }};
    // A reference to the static: row pointers handed out by findRigModel stay valid for the life
    // of the program.
    return models;
}

}  // namespace

// Row order here is the order the window's rig list shows.
const std::array<RigModel, RigModelCount>& rigModels() { return table(); }

const RigModel* findRigModel(const QString& rigType)
{
    // Linear scan with an exact, case-sensitive match: "icom" finds nothing, while "Icom" gives
    // the third row. Since it returns on the first match, only the earlier of two rows with the
    // same name could ever be found.
    for (const RigModel& m : table())
        if (rigType == QLatin1String(m.name))
            return &m;
    // Empty or unknown text gives null, and callers then skip the defaults and the command set.
    return nullptr;
}

}  // namespace radio
