// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "synth/soundfont/SoundFontImage.h"

#include <memory>
#include <string>

typedef struct _fluid_sfloader_t fluid_sfloader_t;
typedef struct _fluid_hashtable_t fluid_settings_t;

namespace fretlark {

// A SoundFont image FluidSynth can load by name for as long as this lives.
// The name is new with every registration, so that FluidSynth's cache of
// sample data, which goes by name, never mixes two images up.
class RegisteredImage {
public:
    RegisteredImage(std::shared_ptr<const SoundFontImage> image, const std::string& label);
    ~RegisteredImage();
    RegisteredImage(const RegisteredImage&) = delete;
    RegisteredImage& operator=(const RegisteredImage&) = delete;

    const std::string& name() const { return name_; }

private:
    std::string name_;
};

// FluidSynth's own SoundFont loader, reading registered images by their names;
// it declines any other name. FluidSynth reads samples on demand long after a
// load, so the registration must outlive whatever FluidSynth loaded from it.
fluid_sfloader_t* newImageLoader(fluid_settings_t* settings);

} // namespace fretlark
