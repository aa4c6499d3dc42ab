/*
 * Builds the care manager maintenance form on PersonForm, handing it the care manager table, then
 * describes its layout to Build: three list columns over KMAN_CODE, KMANJIGYONAME and KMANNAME,
 * and one section of eight edits, each tied to a KMAN column. It then fetches those edits by name
 * into the typed members. The list and the chosen code are reached through PersonForm, via
 * OpenList and the ChosenCode override.
 */
#include "maintenance/TKManF.h"

#include "platform/ui/DataGrid.h"

namespace dravol {

TKManF::TKManF(TDM1& dm, QWidget* owner) : PersonForm(dm, store::CareManagerTable(), owner) {
    using platform::ui::DataColumn;
    Build("KManF", "ケアマネ情報", "ケアマネ情報メンテナンス", "登録済みリスト",
          {DataColumn{"KMAN_CODE", "コード", 40}, DataColumn{"KMANJIGYONAME", "事業所名", 240},
           DataColumn{"KMANNAME", "ケアマネ名", 100}},
          {Section{"Label15",
                   "ケアマネデータ",
                   380,
                   60,
                   {{"Edit_J_Name", "事業所", "KMANJIGYONAME", false},
                    {"Edit_K_Name", "名　前", "KMANNAME", false},
                    {"Edit_K_ZNo", "〒", "KMANZIPNO", true},
                    {"Edit_K_Zip1", nullptr, "KMANZIP1", false},
                    {"Edit_K_Zip2", nullptr, "KMANZIP2", false},
                    {"Edit_K_Tel1", "ＴＥＬ　１", "KMANTEL1", true},
                    {"Edit_K_Tel2", "ＴＥＬ　２", "KMANTEL2", true},
                    {"Edit_K_Fax", "ＦＡＸ", "KMANFAX", true}}}},
          "KMANOTHER", "Edit_J_Name", "Edit_K_Name");
    // Each name here repeats one given to Build in the section above, so renaming a field means
    // changing both places.
    Edit_J_Name = Edit("Edit_J_Name");
    Edit_K_Name = Edit("Edit_K_Name");
    Edit_K_ZNo = Edit("Edit_K_ZNo");
    Edit_K_Zip1 = Edit("Edit_K_Zip1");
    Edit_K_Zip2 = Edit("Edit_K_Zip2");
    Edit_K_Tel1 = Edit("Edit_K_Tel1");
    Edit_K_Tel2 = Edit("Edit_K_Tel2");
    Edit_K_Fax = Edit("Edit_K_Fax");
}

} // namespace dravol
