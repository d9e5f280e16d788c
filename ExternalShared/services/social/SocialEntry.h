#pragma once

#include <string>

// One leaderboard under its id on each platform.
struct SocialEntry {
    std::string Name;
    std::string IPhoneID;
    std::string GoogleID;
    std::string AmazonID;
    std::string FacebookObjectURL;
};
