// Names of pictures pasted from the clipboard: a file of their own in the document's
// extraction folder, which is made when the hypertext has none yet.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tavo {

// A number below `bound`; the program draws them at random, tests give their own.
using RandomBelow = std::function<uint32_t(uint32_t bound)>;
const RandomBelow& ProgramRandom();

// What the pasted picture becomes: the object kind made from it.
enum class PastedPictureChoice : int { Picture = 0, Map = 1 };
uint8_t PastedPictureKind(PastedPictureChoice choice); // 5 picture, 6 clickable map

// A path in the extraction folder, eight upper-case hexadecimal digits and
// `extension` (".gif", ".jpg"), that names no file yet. Empty, after a message, when
// the folder cannot be had.
std::string MakePastedPicturePath(std::string_view extension,
                                  const RandomBelow& random = ProgramRandom());

} // namespace tavo
