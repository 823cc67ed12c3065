// tagSBUTTON: one choice button that a '$', '?' or 'B' record placed on the screen.
// The player's button list owns them, in creation order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TDIBUnit;
class TBal;
class TMBF;
class SOANM;
struct tagTXTLAYOUT;

enum ButtonKind : int32_t {
  ButtonText = 0,       // a text button or a text choice, drawn into its layout's window picture
  ButtonCellGroup = 1,  // cell groups 0 (normal) and 1 (focused) of an animation file
  ButtonAnim = 2,       // an animation instance: sequence 0 normal, 1 focused, 2 selected
  ButtonMultiCell = 3,  // one cell whose part under the pointer goes into a register
  ButtonPicture = 4,    // pictures 1 (normal) and 0 (focused) of a picture set
};

struct tagSBUTTON {
  tagSBUTTON();
  ~tagSBUTTON();
  tagSBUTTON(const tagSBUTTON&) = delete;
  tagSBUTTON& operator=(const tagSBUTTON&) = delete;

  std::string Name;    // layout name, "SELECT" + number, set or file name, or file "." cell
  std::string Label;   // the text drawn and matched by removal
  std::string Target;  // jump target; one beginning with '.' selects without jumping
  int32_t X = 0, Y = 0;
  // Hit rectangle, tested exclusively. A multi-cell button keeps its cell index in Left and
  // the part under the pointer in Right (-1 none).
  int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;
  int32_t Kind = ButtonText;
  int32_t Register = 0;  // multi-cell: the register that receives the part index
  bool Recorded = false;  // holds a save record: the records follow the recorded buttons in order
  tagTXTLAYOUT* Layout = nullptr;
  std::unique_ptr<TDIBUnit> NormalPicture;   // text buttons: the window picture with the label
  std::unique_ptr<TDIBUnit> FocusedPicture;  // in colour 15 and in colour 6
  TBal* Bal = nullptr;                       // owned by the compositor
  std::unique_ptr<SOANM> Anim;
  TMBF* PictureSet = nullptr;  // in the compositor's list; taken out when the button goes
};
