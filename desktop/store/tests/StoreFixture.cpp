#include "desktop/store/tests/StoreFixture.h"

#include "desktop/store/Globals.h"
#include "platform/paths/Paths.h"

StoreFixture::StoreFixture(const std::string& root)
{
    if (root.empty()) {
        temp_ = std::make_unique<kelvo::test::TempDir>();
        root_ = temp_->str();
    } else {
        root_ = root;
    }
    session_.SetInstallRoot(root_);
    session_.SetPrivateDir(platform::paths::Join(root_, "private"));
    StartFolder = root_;
    ThumbnailsFolder = platform::paths::Join(root_, "Thumbnails/");
    DeskThumbnailsFolder = ThumbnailsFolder + "Desk/";
    data_ = std::make_unique<TCab_Data>(session_);
    host_.Listen(*data_);
    Cab_Data = data_.get();
    data_->OpenStore();
}

StoreFixture::~StoreFixture()
{
    data_.reset();
}

int StoreFixture::AddNE(const std::string& name, int level, int parent, bool locked)
{
    auto& t = data_->NESearch;
    t.Append();
    t.FieldByName("ne_long_name").SetAsString(name);
    t.FieldByName("level").SetAsInteger(level);
    t.FieldByName("Parent_Id").SetAsInteger(parent);
    t.FieldByName("Locked").SetAsBoolean(locked);
    t.Post();
    return t.FieldByName("ID").AsInteger();
}

int StoreFixture::AddTile(int neId, const std::string& name, double stopTime, int order, int fileType)
{
    auto& t = data_->TileSearch;
    t.Append();
    t.FieldByName("Parent_id").SetAsInteger(neId);
    t.FieldByName("file_long_name").SetAsString(name);
    t.FieldByName("stop_time").SetAsFloat(stopTime);
    t.FieldByName("Order").SetAsInteger(order);
    t.FieldByName("file_type").SetAsInteger(fileType);
    t.Post();
    return t.FieldByName("ID").AsInteger();
}

void StoreFixture::AddBookField(int formId, double stopTime, const std::string& content)
{
    auto& t = data_->F_Book;
    t.Append();
    t.FieldByName("ID").SetAsInteger(data_->NextGlobalId());
    t.FieldByName("Parent_Id").SetAsInteger(formId);
    t.FieldByName("stop_time").SetAsFloat(stopTime);
    t.FieldByName("Published").SetAsBoolean(true);
    t.FieldByName("F_Content").SetAsString(content);
    t.Post();
}
