// SPDX-License-Identifier: GPL-3.0-or-later
#include "synth/soundfont/FluidImageLoader.h"

#include <fluidsynth.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

namespace fretlark {

namespace {

// Guards the name-to-image map below, which RegisteredImage adds to and removes from and openImage
// looks up. The map is a function-local static, so it exists before the first registration uses
// it.
std::mutex registryMutex;
std::map<std::string, std::shared_ptr<const SoundFontImage>>& registry()
{
    static std::map<std::string, std::shared_ptr<const SoundFontImage>> images;
    return images;
}

// The handle FluidSynth passes back to every callback. Holding the image's shared pointer keeps
// its pieces alive for as long as the file is open, even after its registration ends. position is
// the reader's offset within the image, not within the file on disk.
struct OpenImage {
    std::shared_ptr<const SoundFontImage> image;
    int fd = -1;
    std::uint64_t position = 0;
};

// Returns null for any name not in the registry, which is how the loader declines it. The lock
// covers only the lookup; the file is opened outside it.
void* openImage(const char* name)
{
    std::shared_ptr<const SoundFontImage> image;
    {
        const std::lock_guard lock(registryMutex);
        const auto found = registry().find(name);
        if (found == registry().end())
            return nullptr;
        image = found->second;
    }
    const int fd = ::open(image->file().c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    return new OpenImage { std::move(image), fd, 0 };
}

// Succeeds only when all count bytes were read; position moves only on success.
int readImage(void* buffer, fluid_long_long_t count, void* handle)
{
    auto* open = static_cast<OpenImage*>(handle);
    if (count < 0 || !open->image->read(open->fd, open->position, buffer, std::uint64_t(count)))
        return FLUID_FAILED;
    open->position += std::uint64_t(count);
    return FLUID_OK;
}

// A target before the start or past the end fails and leaves position alone. Any origin other than
// SEEK_SET or SEEK_CUR counts from the end: offset -4 from the end of a 100-byte image gives
// position 96.
int seekImage(void* handle, fluid_long_long_t offset, int origin)
{
    auto* open = static_cast<OpenImage*>(handle);
    const auto size = static_cast<fluid_long_long_t>(open->image->size());
    const fluid_long_long_t base = origin == SEEK_SET ? 0
        : origin == SEEK_CUR                          ? fluid_long_long_t(open->position)
                                                      : size;
    const fluid_long_long_t to = base + offset;
    if (to < 0 || to > size)
        return FLUID_FAILED;
    open->position = std::uint64_t(to);
    return FLUID_OK;
}

fluid_long_long_t tellImage(void* handle)
{
    return fluid_long_long_t(static_cast<OpenImage*>(handle)->position);
}

int closeImage(void* handle)
{
    auto* open = static_cast<OpenImage*>(handle);
    ::close(open->fd);
    delete open;
    return FLUID_OK;
}

} // namespace

// The counter numbers every registration in the process, so label "Piano" gives "Piano #1", then
// "Piano #2", and emplace never meets a name already there.
RegisteredImage::RegisteredImage(
    std::shared_ptr<const SoundFontImage> image, const std::string& label)
{
    static std::atomic<unsigned> serial { 0 };
    name_ = label + " #" + std::to_string(++serial);
    const std::lock_guard lock(registryMutex);
    registry().emplace(name_, std::move(image));
}

// Erasing drops only the registry's reference; handles opened earlier keep the image through their
// own pointer.
RegisteredImage::~RegisteredImage()
{
    const std::lock_guard lock(registryMutex);
    registry().erase(name_);
}

// Null if the default loader cannot be made, or if it refuses the callbacks, in which case it is
// freed here.
fluid_sfloader_t* newImageLoader(fluid_settings_t* settings)
{
    fluid_sfloader_t* loader = new_fluid_defsfloader(settings);
    if (loader
        && fluid_sfloader_set_callbacks(
               loader, openImage, readImage, seekImage, tellImage, closeImage)
            != FLUID_OK) {
        delete_fluid_sfloader(loader);
        return nullptr;
    }
    return loader;
}

} // namespace fretlark
