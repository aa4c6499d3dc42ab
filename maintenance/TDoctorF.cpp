/*
 * Builds the doctor and hospital maintenance dialog on PersonForm. The constructor hands Build the
 * doctor table, three list columns (code, doctor name, hospital name) and two captioned sections
 * of line edits, each edit tied to one field of the table. It then looks the created widgets up
 * again by object name to fill this class's public pointers. ChosenDoctorCode is the code slot
 * that PersonForm reaches through ChosenCode().
 */
#include "maintenance/TDoctorF.h"

#include "platform/ui/DataGrid.h"

namespace dravol {

TDoctorF::TDoctorF(TDM1& dm, QWidget* owner) : PersonForm(dm, store::DoctorTable(), owner) {
    using platform::ui::DataColumn;
    // Each object name given in these sections is the name looked up below, so a widget renamed
    // here needs the same change in its lookup.
    Build("DoctorF", "医師・病院情報", "医師情報メンテナンス", "医師　登録済みリスト",
          {DataColumn{"DC_CODE", "コード", 40}, DataColumn{"DCNAME", "医師名", 120},
           DataColumn{"HOSPNAME", "病院名", 150}},
          {Section{"Label15",
                   "医師データ",
                   380,
                   60,
                   {{"Edit_D_Name", "医師名", "DCNAME", false},
                    {"Edit_D_ZNo", "〒", "DCZIPNO", true},
                    {"Edit_D_Zip1", nullptr, "DCZIP1", false},
                    {"Edit_D_Zip2", nullptr, "DCZIP2", false},
                    {"Edit_D_Tel1", "ＴＥＬ　１", "DCTEL1", true},
                    {"Edit_D_Tel2", "ＴＥＬ　２", "DCTEL2", true},
                    {"Edit_D_Fax", "ＦＡＸ", "DCFAX", true}}},
           Section{"Label14",
                   "病院・診療所データ",
                   380,
                   264,
                   {{"Edit_H_Name", "病院名", "HOSPNAME", false},
                    {"Edit_H_ZNo", "〒", "HPSPZIPNO", true},
                    {"Edit_H_Zip1", nullptr, "HOSPZIP1", false},
                    {"Edit_H_Zip2", nullptr, "HOSPZIP2", false},
                    {"Edit_H_Tel1", "ＴＥＬ　１", "HOSPTEL1", true},
                    {"Edit_H_Tel2", "ＴＥＬ　２", "HOSPTEL2", true},
                    {"Edit_H_Fax", "ＦＡＸ", "HOSPFAX", true}}}},
          "HOSPOTHER", "Edit_D_Name", "Edit_H_Name");
    // findChild returns null when no QLabel carries this name, so Label14 depends on Build naming
    // the second section's label after the name given above.
    Label14 = findChild<QLabel*>("Label14");
    Edit_D_Name = Edit("Edit_D_Name");
    Edit_D_ZNo = Edit("Edit_D_ZNo");
    Edit_D_Zip1 = Edit("Edit_D_Zip1");
    Edit_D_Zip2 = Edit("Edit_D_Zip2");
    Edit_D_Tel1 = Edit("Edit_D_Tel1");
    Edit_D_Tel2 = Edit("Edit_D_Tel2");
    Edit_D_Fax = Edit("Edit_D_Fax");
    Edit_H_Name = Edit("Edit_H_Name");
    Edit_H_ZNo = Edit("Edit_H_ZNo");
    Edit_H_Zip1 = Edit("Edit_H_Zip1");
    Edit_H_Zip2 = Edit("Edit_H_Zip2");
    Edit_H_Tel1 = Edit("Edit_H_Tel1");
    Edit_H_Tel2 = Edit("Edit_H_Tel2");
    Edit_H_Fax = Edit("Edit_H_Fax");
}

} // namespace dravol
