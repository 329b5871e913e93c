// One library content as the content walk describes it, with the walk's position: the
// library, the main view, background music and the home screen's content items share it.
// Its creator prepares it empty (ids -1) and keeps it between the walk's calls.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/library/catalogue/catalog_records.h"

// What the walk learned of the catalogue's tables (where each node, content and part lies),
// checked against the tables at every use: the walk's own business.
struct CContentWalkIndex;

struct CLibItemInfo {
  std::vector<std::string> folders;  // still to walk; the first is the one being walked
  std::int32_t genre = 0;
  std::int32_t nodeId = -1;  // of the content found last
  std::int32_t parentId = -1;
  std::int32_t key = -1;
  std::string folderPath;  // the folder node being walked
  std::string filePath;
  std::string title;
  std::string thumbnailPath;  // empty when the content has no thumbnail folder
  catalogue::CatalogDate start;
  catalogue::CatalogDate end;
  std::int32_t channel = 0;
  std::string fileFolder;
  std::int32_t unwatched = 0;
  std::int32_t expiryDays = 0;
  // The walk's index of the catalogue (shared by copies) and the place of the last content
  // among its folder's children: each step goes on from there instead of searching.
  std::shared_ptr<CContentWalkIndex> walkIndex;
  std::size_t childAt = 0;
};
