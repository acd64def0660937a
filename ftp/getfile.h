#ifndef QUARVEL_FTP_GETFILE_H
#define QUARVEL_FTP_GETFILE_H

#include <QDialog>

class CSetupInfo;
class GetByFTP;
class Ui_GetFile;

// Downloads a directory tree from an FTP server into the open contest's players directory. The
// dialog stays open after each download, so that further directories can be fetched.
class GetFile : public QDialog
{
    Q_OBJECT

public:
    GetFile(CSetupInfo *setupInfo, QWidget *parent);
    ~GetFile() override;

public slots:
    virtual void serverSlot(const QString &s);
    virtual void portSlot(const QString &s);
    virtual void nameSlot(const QString &s);
    virtual void passwdSlot(const QString &s);
    virtual void dirSlot(const QString &s);
    virtual void getSlot();

protected:
    Ui_GetFile *ui;
    GetByFTP *ftp;
    CSetupInfo *setupInfo;
};

#endif
