#pragma once

// Where a picture of an image record lives; stored as its index under "source". Kept apart from
// the other shared enumerations so that picture code can use it beside the HTTP client.
enum class ImgSource
{
    file,
    net,
    asset,
    bytes
};
