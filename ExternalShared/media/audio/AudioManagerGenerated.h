/*
 * Gives callers a compile-time identifier for each sound, so that a mistyped field fails to build
 * where a mistyped string would just play nothing. A field holds only the table name; its play and
 * preload methods pass that name to AudioManager, which searches the table on each call. The same
 * names are repeated as a constexpr array for code that needs to walk them. The two lists are
 * separate text, so a change to one has to be made in the other at the same position.
 */
#pragma once

#include "ExternalShared/media/audio/AudioManager.h"

#include <array>
#include <string_view>

// One handle per sound of the table, named after the sound with every character that is not a
// letter or digit turned into an underscore.
struct AudioManagerGenerated {
    // Slashes, dots and hyphens all turn into underscores in the field name, while the string
    // keeps them. The string therefore cannot be worked out from the field name and has to be
    // copied from the table.
    static inline const AudioManager::GeneratedAudioObject Assets_Music_full_happy_electro_swing_mp3{
        "Assets/Music/full_happy-electro-swing.mp3"};
    // The lookup compares whole strings and is case-sensitive, so "assets/music/main_menu.wav"
    // would be another name. A name missing from the table gives an empty handle.
    static inline const AudioManager::GeneratedAudioObject Assets_Music_main_menu_wav{
        "Assets/Music/main_menu.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_balloon_jump_wav{
        "Assets/SFX/balloon_jump.wav"};
    // Folder and extension are part of the name, so moving the sound or changing its format
    // renames the field and its callers stop compiling until they are updated.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_button_wav{"Assets/SFX/button.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_digital_counter_wav{
        "Assets/SFX/digital_counter.wav"};
    // Being inline, the object is one and the same in every source file that includes this header.
    // It holds a std::string that may be built at program start, so static initialisers elsewhere
    // should not count on it being ready; the constexpr Names array has no such limit.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_electric_jump_wav{
        "Assets/SFX/electric_jump.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_fish_jump_wav{
        "Assets/SFX/fish_jump.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_gas_jump_wav{"Assets/SFX/gas_jump.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_mole_jump_wav{
        "Assets/SFX/mole_jump.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_skate_jump_wav{
        "Assets/SFX/skate_jump.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_spider_jump_wav{
        "Assets/SFX/spider_jump.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_tank_jump_wav{
        "Assets/SFX/tank_jump.wav"};
    // The word loop is only part of the name: the handle passes no looping setting along.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_electric_loop_wav{
        "Assets/SFX/electric_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_fish_loop_wav{
        "Assets/SFX/fish_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_gas_loop_wav{"Assets/SFX/gas_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_mole_loop_wav{
        "Assets/SFX/mole_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_skate_loop_wav{
        "Assets/SFX/skate_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_spider_loop_wav{
        "Assets/SFX/spider_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_tank_loop_wav{
        "Assets/SFX/tank_loop.wav"};
    // Digits are kept as they are, so 01 appears unchanged in the field.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_footstep01_wav{
        "Assets/SFX/quabb_footstep01.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_laser_hit01_wav{
        "Assets/SFX/laser_hit01.wav"};
    // Although the previous name starts the same way, the lookup matches names in full, so neither
    // sound can be found in place of the other.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_laser_wav{"Assets/SFX/laser.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_mine_explosion_wav{
        "Assets/SFX/mine_explosion.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_death_explode_wav{
        "Assets/SFX/quabb_death_explode.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_death_freezing_wav{
        "Assets/SFX/quabb_death_freezing.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_death_std_and_wall_wav{
        "Assets/SFX/quabb_death_std_and_wall.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_death_water_wav{
        "Assets/SFX/quabb_death_water.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_change_01_wav{
        "Assets/SFX/quabb_change_01.wav"};
    // The hyphen becomes an underscore, so a second sound called quabb_ha_ha.wav would produce
    // this same field name and the struct would not compile.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_ha_ha_wav{
        "Assets/SFX/quabb_ha-ha.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_lock_wav{
        "Assets/SFX/quabb_lock.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_no_no_wav{
        "Assets/SFX/quabb_no-no.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_scream_wav{
        "Assets/SFX/quabb_scream.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_quabb_stonewall_break_wav{
        "Assets/SFX/quabb_stonewall_break.wav"};
    // Play with a Transform puts the source under it with a pan level of 1, while Play without one
    // uses 0, so a sound tied to an object in the scene needs the Transform.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_platform_electric_loop_wav{
        "Assets/SFX/platform_electric_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_platform_gas_loop_wav{
        "Assets/SFX/platform_gas_loop.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_platform_vent_loop_wav{
        "Assets/SFX/platform_vent_loop.wav"};
    // PlayWithVolume replaces the table's volume for that play and is capped at 1, so it can make
    // a sound quieter than full volume but not louder.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_star_hit_wav{"Assets/SFX/star_hit.wav"};
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_start_platform_bubbles_wav{
        "Assets/SFX/start_platform_bubbles.wav"};
    // A sound added after this one also needs an entry at the end of Names and a larger array
    // size. A 40th entry with the size still at 39 does not compile, whereas removing an entry
    // without lowering the size compiles and leaves an empty name at the end.
    static inline const AudioManager::GeneratedAudioObject Assets_SFX_win_wav{"Assets/SFX/win.wav"};

    // The sound names in field order.
    static constexpr std::array<std::string_view, 39> Names = {
        "Assets/Music/full_happy-electro-swing.mp3",
        "Assets/Music/main_menu.wav",
        "Assets/SFX/balloon_jump.wav",
        "Assets/SFX/button.wav",
        "Assets/SFX/digital_counter.wav",
        "Assets/SFX/electric_jump.wav",
        "Assets/SFX/fish_jump.wav",
        "Assets/SFX/gas_jump.wav",
        "Assets/SFX/mole_jump.wav",
        "Assets/SFX/skate_jump.wav",
        "Assets/SFX/spider_jump.wav",
        "Assets/SFX/tank_jump.wav",
        "Assets/SFX/electric_loop.wav",
        "Assets/SFX/fish_loop.wav",
        "Assets/SFX/gas_loop.wav",
        "Assets/SFX/mole_loop.wav",
        "Assets/SFX/skate_loop.wav",
        "Assets/SFX/spider_loop.wav",
        "Assets/SFX/tank_loop.wav",
        "Assets/SFX/quabb_footstep01.wav",
        "Assets/SFX/laser_hit01.wav",
        "Assets/SFX/laser.wav",
        "Assets/SFX/mine_explosion.wav",
        "Assets/SFX/quabb_death_explode.wav",
        "Assets/SFX/quabb_death_freezing.wav",
        "Assets/SFX/quabb_death_std_and_wall.wav",
        "Assets/SFX/quabb_death_water.wav",
        "Assets/SFX/quabb_change_01.wav",
        "Assets/SFX/quabb_ha-ha.wav",
        "Assets/SFX/quabb_lock.wav",
        "Assets/SFX/quabb_no-no.wav",
        "Assets/SFX/quabb_scream.wav",
        "Assets/SFX/quabb_stonewall_break.wav",
        "Assets/SFX/platform_electric_loop.wav",
        "Assets/SFX/platform_gas_loop.wav",
        "Assets/SFX/platform_vent_loop.wav",
        "Assets/SFX/star_hit.wav",
        "Assets/SFX/start_platform_bubbles.wav",
        "Assets/SFX/win.wav",
    };
};
