#pragma once
#include <QDialog>

class WorldTimeMap;

// "Weltzeit-Zonen": the world map of the time zones, filling the window.
class frmEarthTime : public QDialog {
    Q_OBJECT
public:
    explicit frmEarthTime(QWidget *parent = nullptr);

private:
    WorldTimeMap *EarthTime = nullptr;
};
